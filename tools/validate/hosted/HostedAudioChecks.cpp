// SPDX-License-Identifier: ISC
// Processing, latency, block splits and transport for plug-ins of any format
// (the VST 2.4 groups check the same through that format's own calls).
#include <cmath>
#include <string>

#include "Checks.h"
#include "HostedAudio.h"

namespace vodrin::validate {

namespace {

// Largest difference tolerated between two cuts of one signal; plug-ins that
// smooth per block legitimately differ by rounding.
constexpr double kSplitTolerance = 1e-6;

// Each rate gets its own instance, so nothing carries over from the previous one. Refusing a rate
// is not a finding, but trouble at a rate the plug-in accepted is.
void checkRates(CheckContext& context) {
    const std::string test = "processing.sample-rates";
    context.sink().begin(test);
    Findings findings;
    std::string refused;
    for (double rate : {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0}) {
        auto plugin = context.hosted(test);
        if (plugin == nullptr) return;
        if (!plugin->prepare(rate, 512)) {
            refused += (refused.empty() ? "" : ", ") + describeFloat(rate);
            continue;
        }
        // Half a second at each rate: 22050 Hz gives 11025 frames, which is 21 blocks of 512 and a
        // last one of 273.
        const HostedRun run = runHosted(*plugin, noise(0.5), static_cast<long>(rate / 2), {512});
        if (!run.ok()) findings.add(describeFloat(rate) + " Hz: " + run.problems());
    }
    // Refused rates are mentioned only when there are no findings; otherwise the findings alone
    // are reported.
    if (!refused.empty() && findings.empty()) {
        context.sink().info(test, "refused " + refused + " Hz; the others processed cleanly");
        return;
    }
    findings.reportTo(context.sink(), test, "22.05 to 192 kHz processed without trouble");
}

void checkBlockSizes(CheckContext& context) {
    const std::string test = "processing.block-sizes";
    context.sink().begin(test);
    Findings findings;
    // The instance is prepared for exactly the length it then receives, so each block fills the
    // promised maximum except perhaps the last: 333 goes into 8192 frames 24 times and leaves 200.
    for (int block : {1, 7, 64, 333, 512, 4096}) {
        auto plugin = context.hostedPrepared(test, 44100.0, block);
        if (plugin == nullptr) return;
        const HostedRun run = runHosted(*plugin, noise(0.5), 8192, {block});
        if (!run.ok()) findings.add("blocks of " + std::to_string(block) + ": " + run.problems());
    }
    findings.reportTo(context.sink(), test, "blocks of 1 to 4096 frames processed cleanly");
}

void checkSilenceAndTail(CheckContext& context) {
    const std::string test = "processing.silence";
    context.sink().begin(test);
    auto plugin = context.hostedPrepared(test, 44100.0, 512);
    if (plugin == nullptr) return;
    // The burst lasts 22050 frames, half a second, within a run of six seconds.
    const HostedRun run = runHosted(*plugin, burstThenSilence(22050, 0.5), 44100 * 6, {512});
    if (!run.ok()) {
        context.sink().fail(test, run.problems());
        return;
    }
    // Looks at the last second alone, from frame 220500. That is 5 s into the run and 4.5 s after
    // the burst ended, which is where the figure in the messages comes from. A longer tail is
    // reported as information, not as a failure.
    const double tail = run.peak(44100 * 5);
    if (tail > 1e-3)
        context.sink().info(test, "still " + describeFloat(tail) +
                                      " peak 4.5 s after the input fell silent");
    else
        context.sink().pass(test, "the output dies away after the input stops (peak " +
                                      describeFloat(tail) + " after 4.5 s)");
}

void checkDenormals(CheckContext& context) {
    const std::string test = "processing.denormals";
    context.sink().begin(test);
    auto plugin = context.hostedPrepared(test, 44100.0, 512);
    if (plugin == nullptr) return;
    // After a tenth of a second at 1e-3 the input drops to 1e-39. That is below the smallest
    // normal float, about 1.18e-38, yet not zero, so it drives the plug-in's arithmetic into the
    // subnormal range. A plug-in that merely passes its input on is counted too, hence information
    // rather than failure.
    const HostedRun run = runHosted(
        *plugin, [](int, long frame) { return frame < 4410 ? 1e-3 : 1e-39; }, 88200, {512});
    if (!run.ok())
        context.sink().fail(test, run.problems());
    else if (run.subnormal > 0)
        context.sink().info(test, std::to_string(run.subnormal) +
                                      " subnormal output samples on a fading input");
    else
        context.sink().pass(test, "no subnormal output on a fading input");
}

void checkDoublePrecision(CheckContext& context) {
    const std::string test = "processing.double";
    context.sink().begin(test);
    auto probe = context.hosted(test);
    if (probe == nullptr) return;
    if (!probe->supportsDouble()) {
        context.sink().skip(test, "the plug-in processes single precision only");
        return;
    }
    // Precision is chosen before prepare, and a refusal of the first skips the second.
    if (!probe->setDoublePrecision(true) || !probe->prepare(44100.0, 512)) {
        context.sink().fail(test, "offers double precision but refuses to be set up for it");
        return;
    }
    host::ChannelBuffers<double> in(probe->inputCount(), 512), out(probe->outputCount(), 512);
    long nonFinite = 0;
    try {
        // runHosted handles float buffers, so this check has its own loop and its own catch.
        // Frames are numbered across blocks, b * 512 + i, so the signal runs on instead of
        // starting again with each block.
        for (int b = 0; b < 100; ++b) {
            for (int c = 0; c < in.channels(); ++c)
                for (int i = 0; i < 512; ++i) in.channel(c)[i] = noise(0.5)(c, b * 512L + i);
            probe->processDouble(in, out, 512);
            for (int c = 0; c < out.channels(); ++c)
                for (int i = 0; i < 512; ++i) nonFinite += !std::isfinite(out.channel(c)[i]);
        }
    } catch (const std::exception& e) {
        context.sink().fail(test, e.what());
        return;
    }
    if (nonFinite > 0)
        context.sink().fail(test, std::to_string(nonFinite) + " non-finite samples");
    else
        context.sink().pass(test, "100 double-precision blocks processed cleanly");
}

void checkLatency(CheckContext& context) {
    const std::string test = "latency.impulse";
    context.sink().begin(test);
    auto plugin = context.hostedPrepared(test, 44100.0, 512);
    if (plugin == nullptr) return;
    const int reported = plugin->latencySamples();
    // Ruling out negative values here lets the comparisons below treat any early peak as a
    // failure.
    if (reported < 0) {
        context.sink().fail(test, "reports an impossible latency");
        return;
    }
    // The impulse sits well inside the run so that output arriving too early has frames to appear
    // in and shows as a negative delay.
    constexpr long kAt = 1000;
    const HostedRun run = runHosted(*plugin, impulseAt(kAt, 0.5), 44100, {512});
    if (!run.ok()) {
        context.sink().fail(test, run.problems());
        return;
    }
    const long peak = run.peakFrame();
    // A silent output gives peakFrame -1, and a peak under 1e-4 is too faint against an impulse of
    // 0.5 to time.
    if (peak < 0 || run.peak() < 1e-4) {
        context.sink().info(test, "reports " + std::to_string(reported) +
                                      " samples; the impulse shows no clear peak to measure by");
        return;
    }
    // With 64 samples reported, a peak at frame 1064 measures 64 and passes, one at 1050 measures
    // 50 and fails, and one at 1070 measures 70 and is only noted.
    const long measured = peak - kAt;
    const std::string text = "reports " + std::to_string(reported) +
                             " samples, the impulse peaks " + std::to_string(measured) +
                             " samples late";
    if (measured == reported)
        context.sink().pass(test, text);
    else if (measured < 0 || measured < reported)
        context.sink().fail(test, text + " (before the reported latency)");
    else
        context.sink().info(test, text + " (a filter's own delay may place the peak later)");
}

// Prepares for 4096 frames whatever the cut, so runs differ in their block lengths and not in
// their preparation. The flag `ok` tells a missing instance from a finished run, because the empty
// HostedRun returned without one would itself count as ok.
HostedRun splitRun(CheckContext& context, const std::string& test, const std::vector<int>& blocks,
                   bool& ok) {
    auto plugin = context.hostedPrepared(test, 44100.0, 4096);
    ok = plugin != nullptr;
    if (!ok) return {};
    return runHosted(*plugin, noise(0.5, 3), 44100, blocks);
}

void checkSplits(CheckContext& context) {
    const std::string determinism = "split.determinism";
    context.sink().begin(determinism);
    bool ok = false;
    const HostedRun first = splitRun(context, determinism, {512}, ok);
    if (!ok) return;
    // Same signal and same blocks as the first run, so any difference comes from the plug-in
    // itself. The result decides below whether cuts can be judged at all.
    const HostedRun second = splitRun(context, determinism, {512}, ok);
    if (!ok) return;
    // The first run is the reference for every cut below, so the split test does not start unless
    // it is clean.
    if (!first.ok() || !second.ok()) {
        context.sink().fail(determinism, first.problems() + second.problems());
        return;
    }
    const double repeat = hostedDifference(first, second);
    if (repeat == 0.0)
        context.sink().pass(determinism, "two fresh instances give the same samples");
    else
        context.sink().info(determinism, "two fresh instances differ by up to " +
                                             describeFloat(repeat) + " (randomness?)");

    const std::string test = "split.block-sizes";
    context.sink().begin(test);
    Findings findings;
    double worst = 0.0;
    for (const std::vector<int>& blocks :
         std::vector<std::vector<int>>{{1}, {7}, {64}, {4096}, {333, 1, 4096, 17}}) {
        const HostedRun cut = splitRun(context, test, blocks, ok);
        if (!ok) return;
        long where = 0;
        // A cut that stopped on an error has fewer samples and gives infinity here, but the branch
        // below reports its error instead of the difference.
        const double difference = hostedDifference(first, cut, &where);
        worst = std::max(worst, difference);
        if (!cut.ok())
            findings.add(cut.problems());
        else if (difference > kSplitTolerance && repeat == 0.0)
            findings.add("blocks of " + std::to_string(blocks.front()) +
                         (blocks.size() > 1 ? " and others" : "") + " differ by " +
                         describeFloat(difference) + " at frame " + std::to_string(where));
    }
    // Differences are not held against a plug-in that cannot repeat itself, but errors and
    // non-finite samples from a cut still are, so the skip needs empty findings.
    if (repeat != 0.0 && findings.empty()) {
        context.sink().skip(test, "the plug-in is not deterministic; splits cannot be compared");
        return;
    }
    findings.reportTo(context.sink(), test,
                      worst == 0.0 ? "bit-identical output for every cut into blocks"
                                   : "every cut within " + describeFloat(worst));
}

void checkReprepare(CheckContext& context) {
    const std::string test = "transport.release-prepare";
    context.sink().begin(test);
    auto plugin = context.hostedPrepared(test, 44100.0, 512);
    if (plugin == nullptr) return;
    Findings findings;
    // Each turn processes first and prepares for the next one. Rate and size alternate on
    // different periods: turn 0 ends at 96000 Hz with 1024 frames, turn 1 at 44100 with 512, turn
    // 3 at 44100 with 1024. The blocks of 512 fit either size.
    for (int cycle = 0; cycle < 10; ++cycle) {
        const HostedRun run = runHosted(*plugin, noise(0.5), 2048, {512});
        if (!run.ok()) findings.add("cycle " + std::to_string(cycle) + ": " + run.problems());
        plugin->release();
        if (!plugin->prepare(cycle % 2 ? 44100.0 : 96000.0, cycle % 3 ? 512 : 1024))
            findings.add("prepare refused in cycle " + std::to_string(cycle));
    }
    findings.reportTo(context.sink(), test,
                      "10 release/prepare cycles across 44.1 and 96 kHz processed cleanly");
}

void checkReset(CheckContext& context) {
    const std::string test = "transport.reset";
    context.sink().begin(test);
    // The used instance starts at another rate, so its later prepare has to rebuild for 48000 Hz
    // as well as forget what it heard.
    auto fresh = context.hostedPrepared(test, 48000.0, 512);
    auto used = context.hostedPrepared(test, 44100.0, 512);
    if (fresh == nullptr || used == nullptr) return;
    // The output is dropped; this second of noise just fills delays, envelopes and other history.
    runHosted(*used, noise(0.8), 44100, {512});
    used->release();
    if (!used->prepare(48000.0, 512)) {
        context.sink().fail(test, "prepare refused after release");
        return;
    }
    // A short impulse followed by half a second of quiet lets leftover sound show up in the
    // difference.
    const HostedRun a = runHosted(*fresh, impulseAt(10), 24000, {512});
    const HostedRun b = runHosted(*used, impulseAt(10), 24000, {512});
    const double difference = hostedDifference(a, b);
    if (difference <= kSplitTolerance)
        context.sink().pass(test, "after release and prepare it sounds as a fresh instance");
    else
        context.sink().info(test, "after release and prepare it differs from a fresh instance by " +
                                      describeFloat(difference) + " (state kept over a restart)");
}

}  // namespace

void runHostedProcessingChecks(CheckContext& context) {
    checkRates(context);
    checkBlockSizes(context);
    checkSilenceAndTail(context);
    checkDenormals(context);
    checkDoublePrecision(context);
}

void runHostedLatencyChecks(CheckContext& context) {
    checkLatency(context);
}

// One call reports two tests, because the determinism run doubles as the reference for the cuts.
void runHostedSplitChecks(CheckContext& context) {
    checkSplits(context);
}

void runHostedTransportChecks(CheckContext& context) {
    checkReprepare(context);
    checkReset(context);
}

}  // namespace vodrin::validate
