// SPDX-License-Identifier: ISC
// Processing across sample rates, block sizes, precisions and layouts: every
// output sample written and finite, nothing written outside the block or into
// the inputs, silence kept silent, no subnormals left by a decaying signal.
#include <algorithm>
#include <cmath>

#include "AudioRun.h"
#include "Checks.h"
#include "CrashNote.h"
#include "Layouts.h"

namespace vodrin::validate {

namespace {

// Feeds the plug-in synthetic signals and turns what comes out into one verdict for each test
// name. runProcessingChecks opens a probe instance to learn the layouts and precisions, closes it,
// then hands those lists to the five checks in turn. A check announces its name, asks the context
// for an instance for each combination, starts it in a layout, fills a RunSetup and passes both to
// runAudio. Problems collect in a Findings object that is reported after the loops, so one bad
// combination does not hide the next. The rate check covers every layout; the others use the first
// one only.
const double kRates[] = {8000,  11025, 16000,  22050,  32000,  44100, 48000,
                         88200, 96000, 176400, 192000, 352800, 384000};
// Varying block lengths within one run: tiny, prime, round and the largest.
const std::vector<int> kMixedBlocks = {1,    2,    3,  7,   64,   127, 509,
                                       1024, 4096, 13, 333, 2048, 256, 4093};
// Peak below which output counts as silence (-100 dBFS).
constexpr double kSilence = 1e-5;

// Single goes in first and unconditionally, so the list is never empty and a size above one means
// that double is tested too. checkRates relies on this for its pass text.
std::vector<Precision> precisions(PluginInstance& plugin) {
    std::vector<Precision> list{Precision::Single};
    if (plugin.hasDouble()) list.push_back(Precision::Double);
    return list;
}

// The cast drops the decimals, which std::to_string would otherwise print: 44100.0 gives "44100",
// not "44100.000000". The result becomes part of a test name.
std::string rateName(double rate) {
    return std::to_string(static_cast<long>(rate));
}

void checkRates(CheckContext& context, const std::vector<Layout>& layouts,
                const std::vector<Precision>& kinds) {
    const double seconds = context.options().strict ? 1.0 : 0.25;
    for (double rate : kRates) {
        const std::string test = "processing.rate-" + rateName(rate);
        context.sink().begin(test);
        Findings findings;
        // Highest output peak over all layouts and precisions at this one rate. It is only shown
        // in the pass text and decides nothing.
        double loudest = 0.0;
        for (const Layout& layout : layouts) {
            for (Precision kind : kinds) {
                auto plugin = context.instance(test);
                if (plugin == nullptr) return;
                // The announced 4096 frames equal the largest entry of kMixedBlocks, so no block
                // in the list exceeds what the plug-in was told. A refusal here is a finding, and
                // the loop goes on with the next precision.
                if (!startInLayout(*plugin, layout, rate, 4096)) {
                    findings.add(layout.name + " arrangement accepted once, refused now");
                    continue;
                }
                setCrashNote("%s %s at %g Hz, blocks of 1 to 4096", precisionName(kind),
                             layout.name.c_str(), rate);
                RunSetup setup;
                setup.precision = kind;
                setup.inputs = layout.inputs;
                setup.outputs = layout.outputs;
                // The listed blocks add up to 12576 frames, so the floor of 16384 leaves room for
                // the whole list at low rates. At 8000 Hz, 0.25 s would be only 2000 frames; at
                // 96000 Hz it is 24000 and the floor has no effect.
                setup.frames = std::max(16384L, static_cast<long>(rate * seconds));
                setup.blocks = kMixedBlocks;
                RunResult result = runAudio(*plugin, setup, noise(0.5));
                if (!result.problems().empty())
                    findings.add(std::string(precisionName(kind)) + " " + layout.name + ": " +
                                 result.problems());
                loudest = std::max(loudest, result.peak());
            }
        }
        // Inside the rate loop, so each rate gets its own result line and one failing rate leaves
        // the others' verdicts alone.
        findings.reportTo(context.sink(), test,
                          "noise through blocks of 1 to 4096 frames, float" +
                              std::string(kinds.size() > 1 ? " and double" : "") + ", " +
                              std::to_string(layouts.size()) + " layout(s); output peak " +
                              describeFloat(loudest));
    }
}

void checkBlockSizes(CheckContext& context, const Layout& layout,
                     const std::vector<Precision>& kinds) {
    const std::string test = "processing.block-sizes";
    context.sink().begin(test);
    // Powers of two stand beside close neighbours, such as 127 and 128 or 1023 and 1024, and odd
    // or prime lengths. Processing that assumes a multiple of some inner block size shows up on
    // the latter.
    static const int kSizes[] = {1,   2,   3,   5,   7,    13,   16,   31,   64,   100,  127,
                                 128, 257, 509, 512, 1000, 1023, 1024, 2039, 2048, 4093, 4096};
    Findings findings;
    for (int size : kSizes) {
        for (Precision kind : kinds) {
            auto plugin = context.instance(test);
            if (plugin == nullptr) return;
            setCrashNote("blocks of %d, %s", size, precisionName(kind));
            // The host announces exactly the block it sends.
            startInLayout(*plugin, layout, 44100.0, size);
            RunSetup setup;
            setup.precision = kind;
            setup.inputs = layout.inputs;
            setup.outputs = layout.outputs;
            // At least four full blocks for each size, and never under 4096 frames: size 1 runs
            // 4096 blocks, size 4096 runs 16384 frames.
            setup.frames = std::max(4096L, 4L * size);
            setup.blocks = {size};
            RunResult result = runAudio(*plugin, setup, noise(0.5));
            if (!result.problems().empty())
                findings.add("block " + std::to_string(size) + " " + precisionName(kind) + ": " +
                             result.problems());
        }
    }
    // The count comes from the array itself, so the text follows when sizes are added or removed.
    findings.reportTo(context.sink(), test,
                      std::to_string(sizeof kSizes / sizeof kSizes[0]) +
                          " block sizes from 1 to 4096, each announced with effSetBlockSize");
}

void checkSilence(CheckContext& context, const Layout& layout,
                  const std::vector<Precision>& kinds) {
    const std::string test = "processing.silence";
    context.sink().begin(test);
    Findings findings;
    bool generator = false;
    double worst = 0.0;
    for (Precision kind : kinds) {
        auto plugin = context.instance(test);
        if (plugin == nullptr) return;
        startInLayout(*plugin, layout, 44100.0, 1024);
        generator = plugin->isGenerator();
        // A negative initialDelay counts as zero, since the value is used both to lengthen the run
        // and as the start of the peak search.
        long latency = std::max(0, plugin->effect()->initialDelay);
        RunSetup setup;
        setup.precision = kind;
        setup.inputs = layout.inputs;
        setup.outputs = layout.outputs;
        // One second is left to judge whatever the delay: with a latency of 512 the run has 44612
        // frames and the peak is taken from frame 512 on.
        setup.frames = latency + 44100;
        setup.blocks = {1024};
        RunResult result = runAudio(*plugin, setup, silence());
        if (!result.problems().empty())
            findings.add(std::string(precisionName(kind)) + ": " + result.problems());
        double peak = result.peak(latency);
        worst = std::max(worst, peak);
        // Only a peak above the limit is a finding. A smaller non-zero one passes, but it stays in
        // worst and is named in the pass text.
        if (peak > kSilence)
            findings.add(std::string(precisionName(kind)) + ": silence in, peak " +
                         describeFloat(peak) + " out after the latency");
    }
    // A plug-in that calls itself a generator may sound without any input, so its findings go out
    // as information instead of a failure.
    if (generator && !findings.empty())
        context.sink().info(test, "a generator: " + findings.text());
    else
        findings.reportTo(context.sink(), test,
                          worst == 0.0 ? "silence in, exact zeros out"
                                       : "silence in, peak " + describeFloat(worst) + " out");
}

void checkDenormals(CheckContext& context, const Layout& layout,
                    const std::vector<Precision>& kinds) {
    const std::string test = "processing.denormals";
    context.sink().begin(test);
    Findings findings;
    std::string ringing;
    for (double rate : {44100.0, 96000.0}) {
        for (Precision kind : kinds) {
            auto plugin = context.instance(test);
            if (plugin == nullptr) return;
            startInLayout(*plugin, layout, rate, 512);
            RunSetup setup;
            setup.precision = kind;
            setup.inputs = layout.inputs;
            setup.outputs = layout.outputs;
            // Four seconds in all, of which the first 0.2 s is noise. At 44100 Hz that is 176400
            // frames with a burst of 8820, leaving 3.8 s for the output to decay.
            setup.frames = static_cast<long>(rate * 4.0);
            setup.blocks = {512};
            const long burst = static_cast<long>(rate * 0.2);
            RunResult result = runAudio(*plugin, setup, burstThenSilence(burst, 0.8));
            std::string where = std::string(precisionName(kind)) + " at " + rateName(rate) + " Hz";
            if (!result.problems().empty()) findings.add(where + ": " + result.problems());
            // Arithmetic on subnormal numbers is much slower on many processors, so a fading tail
            // that reaches them can raise the load although nothing is audible.
            if (result.subnormal > 0)
                findings.add(where + ": " + std::to_string(result.subnormal) +
                             " subnormal output samples as the signal decays (first at " +
                             result.firstSubnormal + ", " +
                             describeFloat(static_cast<double>(burst) / rate) +
                             " s of signal before)");
            // Peak of the last half second. At 44100 Hz it starts at frame 154350, which is 3.5 s
            // into the run and so 3.3 s after the burst ended.
            double tail = result.peak(setup.frames - static_cast<long>(rate * 0.5));
            // A long tail is no failure, as a reverb may well ring this long. Only the first case
            // is kept, so at most one line is reported.
            if (tail > kSilence && ringing.empty())
                ringing = where + " still at " + describeFloat(tail) + " after 3.3 s of silence";
        }
    }
    // Reported under another name than the running test, so the parent still holds
    // processing.denormals as pending until the findings line below arrives.
    if (!ringing.empty()) context.sink().info("processing.decay", ringing);
    findings.reportTo(context.sink(), test,
                      "a noise burst decays to silence without subnormal samples");
}

// Hosts pass signals far above full scale (a gain before the plug-in); the
// output must stay finite and written.
void checkLoudInput(CheckContext& context, const Layout& layout,
                    const std::vector<Precision>& kinds) {
    const std::string test = "processing.loud-input";
    context.sink().begin(test);
    Findings findings;
    for (Precision kind : kinds) {
        auto plugin = context.instance(test);
        if (plugin == nullptr) return;
        startInLayout(*plugin, layout, 48000.0, 512);
        RunSetup setup;
        setup.precision = kind;
        setup.inputs = layout.inputs;
        setup.outputs = layout.outputs;
        setup.frames = 48000;
        // Two lengths, neither above the 512 frames announced to startInLayout.
        setup.blocks = {512, 100};
        // An amplitude of 1000 is 20 * log10(1000) = 60 dB above full scale.
        RunResult result = runAudio(*plugin, setup, noise(1000.0));
        if (!result.problems().empty())
            findings.add(std::string(precisionName(kind)) + ": " + result.problems());
    }
    findings.reportTo(context.sink(), test, "noise at +60 dBFS gives finite output");
}

}  // namespace

void runProcessingChecks(CheckContext& context) {
    const std::string first = "processing.setup";
    auto probe = context.instance(first);
    if (probe == nullptr) return;
    // The probe has to be open before it is asked for layouts and precisions, and it is closed
    // again before the checks start their own instances.
    probe->open();
    std::vector<Layout> layouts = layoutsToTest(*context.module(first), *probe);
    std::vector<Precision> kinds = precisions(*probe);
    probe->close();
    // With a single layout the checks still run in full; the line only tells the reader that mono
    // was not covered.
    if (layouts.size() < 2)
        context.sink().info(
            "processing.mono",
            "no mono arrangement accepted; processing in the plug-in's own layout only");
    checkRates(context, layouts, kinds);
    // front() needs at least one layout in the list, so layoutsToTest must not return an empty
    // one.
    checkBlockSizes(context, layouts.front(), kinds);
    checkSilence(context, layouts.front(), kinds);
    checkDenormals(context, layouts.front(), kinds);
    checkLoudInput(context, layouts.front(), kinds);
}

}  // namespace vodrin::validate
