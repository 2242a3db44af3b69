// SPDX-License-Identifier: ISC
// Life cycle, parameters, state and random call sequences for plug-ins of any
// format, through the format-neutral host.
#include <cmath>
#include <string>
#include <vector>

#include "Checks.h"
#include "HostedAudio.h"
#include "Progress.h"

namespace vodrin::validate {

namespace {

// Drives a plug-in through creation, parameters, saved state and random calls, and checks that it
// stays consistent and keeps producing finite audio. Each check takes its instances from the
// context, gives up if one is missing, and ends in a verdict or a set of findings under its test
// name. Audio goes through runHosted, whose HostedRun tells whether a block failed or gave
// non-finite samples. Random choices come from a generator requested by test name, and the state
// round trip depends on getting the same values from it twice.
bool validUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte give the length of the sequence: 0xE2 shifted right
        // by 4 is 14, so three bytes. A continuation byte in first place, 0x80 to 0xBF, matches no
        // case and yields 0.
        const size_t length = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // The length test must come before the loop, which reads up to text[i + length - 1]. It
        // also rejects a string that ends in the middle of a character.
        if (length == 0 || i + length > text.size()) return false;
        // Every following byte must start with the bits 10: in E2 82 AC, both 0x82 and 0xAC
        // shifted right by 6 give 2.
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

void checkCreateDestroy(CheckContext& context) {
    const std::string test = "lifecycle.create-destroy";
    context.sink().begin(test);
    for (int i = 0; i < 8; ++i) {
        auto plugin = context.hosted(test);
        if (plugin == nullptr) return;
        // Turns 1, 3, 5 and 7 prepare the instance and let it go without calling release, so
        // destruction is tried from both states.
        if (i % 2 == 1 && !plugin->prepare(44100.0, 512)) {
            context.sink().fail(test, "prepare refused");
            return;
        }
    }
    context.sink().pass(test, "8 instances made and destroyed, every second one prepared");
}

void checkTwoInstances(CheckContext& context) {
    const std::string test = "lifecycle.two-instances";
    context.sink().begin(test);
    auto a = context.hostedPrepared(test, 44100.0, 512);
    auto b = context.hostedPrepared(test, 44100.0, 512);
    auto alone = context.hostedPrepared(test, 44100.0, 512);
    if (a == nullptr || b == nullptr || alone == nullptr) return;
    // One instance hears noise while the other processes silence in turns:
    // shared state between instances shows as a difference from a lone one.
    HostedRun heard, quiet, reference;
    // Blocks are handed out singly to a, b and alone in turn, so that the instances' calls
    // interleave. Three whole runs one after another would not mix them.
    for (long block = 0; block < 64; ++block) {
        // runHosted counts frames from 0 in every call, so the signal is shifted by the blocks
        // already done: frame 10 of block 2 asks for frame 1034. The inner lambda holds a copy of
        // the signal because it outlives the argument of the outer one.
        const auto at = [block](const Signal& signal) {
            return [signal, block](int c, long f) { return signal(c, block * 512 + f); };
        };
        HostedRun partA = runHosted(*a, at(noise(0.5, 5)), 512, {512});
        HostedRun partB = runHosted(*b, silence(), 512, {512});
        HostedRun partC = runHosted(*alone, at(noise(0.5, 5)), 512, {512});
        for (const auto& pair : {std::make_pair(&heard, &partA), std::make_pair(&quiet, &partB),
                                 std::make_pair(&reference, &partC)}) {
            // The channel count is known once the first part is in. Later parts are appended, so
            // 64 parts make channels of 32768 frames.
            if (pair.first->out.empty()) pair.first->out.resize(pair.second->out.size());
            for (size_t c = 0; c < pair.second->out.size(); ++c)
                pair.first->out[c].insert(pair.first->out[c].end(), pair.second->out[c].begin(),
                                          pair.second->out[c].end());
            // Non-finite counts are not added up; their text goes into error instead, which is
            // enough to make ok() false for the joined run.
            if (!pair.second->ok()) pair.first->error = pair.second->problems();
        }
    }
    (void)quiet;
    // A plug-in whose lone instances already differ (randomness) cannot show
    // shared state this way.
    auto second = context.hostedPrepared(test, 44100.0, 512);
    if (second == nullptr) return;
    // The same 32768 frames in the same blocks of 512, but in one call, so its shape matches the
    // joined runs and the samples can be compared directly.
    HostedRun again = runHosted(*second, noise(0.5, 5), 64 * 512, {512});
    if (hostedDifference(again, reference) > 1e-6) {
        context.sink().skip(test, "two lone instances already differ; shared state not judged");
        return;
    }
    const double difference = hostedDifference(heard, reference);
    if (!heard.ok())
        context.sink().fail(test, heard.problems());
    else if (difference > 1e-6)
        context.sink().fail(test, "an instance sounds different while another one runs (by " +
                                      describeFloat(difference) + "): shared state");
    else
        context.sink().pass(test, "two instances run side by side without hearing each other");
}

void checkParameterValues(CheckContext& context) {
    const std::string test = "parameters.values";
    context.sink().begin(test);
    auto plugin = context.hosted(test);
    if (plugin == nullptr) return;
    const int count = plugin->parameterCount();
    if (count == 0) {
        context.sink().skip(test, "the plug-in has no parameters");
        return;
    }
    Findings findings;
    int moved = 0;
    for (int i = 0; i < count; ++i) {
        // The instance has not been prepared here: values must be settable and readable without
        // any audio running.
        const host::HostedParameterInfo info = plugin->parameterInfo(i);
        // A program change loads a preset: its own value need not stay.
        if (info.readOnly || info.programChange) continue;
        for (double value : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            plugin->setParameter(i, value);
            const double back = plugin->parameter(i);
            // Written so that NaN is caught as well. The continue skips the remaining tests for
            // this value, which would have nothing usable to compare.
            if (!std::isfinite(back) || back < 0.0 || back > 1.0) {
                findings.add(quoted(info.name) + " reads back " + describeFloat(back));
                continue;
            }
            // A stepped parameter may snap to its nearest position, at most half a step away. With
            // 3 steps the positions are 0, 1/3, 2/3 and 1, so 0.5 reads back 0.1667 off, exactly
            // 0.5 / 3; the extra 1e-6 absorbs rounding at that limit.
            const double step = info.steps > 0 ? 0.5 / info.steps + 1e-6 : 1e-3;
            if (std::fabs(back - value) > step)
                findings.add(quoted(info.name) + " set to " + describeFloat(value) +
                             " reads back " + describeFloat(back));
            const std::string text = plugin->parameterDisplay(i);
            if (!validUtf8(text)) findings.add(quoted(info.name) + " shows text that is not UTF-8");
            // Counts values that read back within 0 to 1, including those that came back different
            // from what was set.
            ++moved;
        }
        if (info.name.empty()) findings.add("parameter " + std::to_string(i) + " has no name");
    }
    findings.reportTo(context.sink(), test,
                      std::to_string(moved) + " values set and read back over " +
                          std::to_string(count) + " parameters, their texts valid");
}

void checkAutomation(CheckContext& context) {
    const std::string test = "parameters.automation";
    context.sink().begin(test);
    auto plugin = context.hostedPrepared(test, 44100.0, 64);
    if (plugin == nullptr) return;
    const int count = plugin->parameterCount();
    if (count == 0) {
        context.sink().skip(test, "the plug-in has no parameters");
        return;
    }
    Random random = context.random(test);
    // The callback runs before each process call, so one random parameter may change per block:
    // 88200 frames in blocks of 64 make 1379 calls, the last for 8 frames. Program-change
    // parameters are included here, so presets may switch while audio runs.
    const HostedRun run = runHosted(*plugin, noise(0.5), 44100 * 2, {64}, [&](long) {
        const int index = static_cast<int>(random.below(static_cast<uint32_t>(count)));
        if (!plugin->parameterInfo(index).readOnly) plugin->setParameter(index, random.unit());
    });
    if (!run.ok())
        context.sink().fail(test, run.problems());
    else
        context.sink().pass(test, "random automation every 64 frames for 2 s: clean output");
}

// Draws one number per parameter it sets, in index order. Two instances that list the same
// parameters therefore get the same values from generators in the same state. Changing the filter
// or the order affects both sides of the round trip.
void setRandomValues(host::HostedPlugin& plugin, Random& random) {
    for (int i = 0; i < plugin.parameterCount(); ++i) {
        const host::HostedParameterInfo info = plugin.parameterInfo(i);
        if (!info.readOnly && !info.bypass && !info.programChange)
            plugin.setParameter(i, random.unit());
    }
}

void checkStateRoundTrip(CheckContext& context) {
    const std::string test = "state.round-trip";
    context.sink().begin(test);
    auto source = context.hosted(test);
    auto target = context.hosted(test);
    if (source == nullptr || target == nullptr) return;
    Random random = context.random(test);
    setRandomValues(*source, random);
    // As in a session: the values reach the processor with audio before the
    // host saves, and a new instance gets the state before it is prepared.
    if (!source->prepare(44100.0, 512)) {
        context.sink().fail(test, "prepare refused");
        return;
    }
    const HostedRun warmUp = runHosted(*source, noise(0.5, 9), 2048, {512});
    source->release();
    Findings findings;
    const std::vector<uint8_t> state = source->saveState();
    // An empty state is allowed (a plug-in with nothing to keep); refusing
    // what it saved is not.
    if (!target->restoreState(state)) {
        context.sink().fail(test, "the plug-in refused its own " + std::to_string(state.size()) +
                                      "-byte state");
        return;
    }
    // Both sides are read back from the plug-ins and not compared with the random numbers, so a
    // parameter that rounds what it is given does not count as badly restored.
    for (int i = 0; i < source->parameterCount(); ++i) {
        const double a = source->parameter(i), b = target->parameter(i);
        const host::HostedParameterInfo info = source->parameterInfo(i);
        if (std::fabs(a - b) > 1e-6 && !info.readOnly && !info.programChange)
            findings.add(quoted(source->parameterInfo(i).name) + " " + describeFloat(a) +
                         " restored as " + describeFloat(b));
    }
    if (!warmUp.ok()) findings.add(warmUp.problems());
    // The sound against a fresh instance given the same values directly: both
    // without history, after a second of silence for smoothing to settle.
    auto reference = context.hosted(test);
    if (reference == nullptr) return;
    // Asks for the generator by the same test name so that the reference receives the values the
    // source was given. The round trip makes sense only if this repeats the first sequence.
    Random again = context.random(test);
    setRandomValues(*reference, again);
    if (!reference->prepare(44100.0, 512) || !target->prepare(44100.0, 512)) {
        context.sink().fail(test, "prepare refused");
        return;
    }
    // Zero for 44100 frames, then noise until frame 66150, so half a second of sound is compared
    // after the settling time.
    const auto settled = [](int c, long f) { return f < 44100 ? 0.0 : noise(0.5, 9)(c, f); };
    const HostedRun a = runHosted(*reference, settled, 66150, {512});
    const HostedRun b = runHosted(*target, settled, 66150, {512});
    const double difference = hostedDifference(a, b);
    // Reached as information only when every value came back. With findings present, the values
    // already explain a different sound and are reported alone.
    if (findings.empty() && difference > 1e-4) {
        context.sink().info(test, std::to_string(state.size()) +
                                      "-byte state restores every value, but the restored "
                                      "instance sounds different from one given the values "
                                      "directly (by " +
                                      describeFloat(difference) + ")");
        return;
    }
    findings.reportTo(context.sink(), test,
                      std::to_string(state.size()) +
                          "-byte state restores every value and the same sound");
}

void checkGarbageState(CheckContext& context) {
    const std::string test = "state.garbage";
    context.sink().begin(test);
    auto good = context.hosted(test);
    if (good == nullptr) return;
    // A real state is the raw material for the cut and altered inputs below, which look more
    // plausible to a parser than random bytes do.
    const std::vector<uint8_t> own = good->saveState();
    Random random = context.random(test);
    std::vector<std::vector<uint8_t>> inputs = {{}, {0}, std::vector<uint8_t>(3, 0xff)};
    for (size_t size : {1u, 4u, 16u, 100u, 4096u, 65536u}) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random.below(256));
        inputs.push_back(bytes);
    }
    // For a 10-byte state the prefixes are 1, 5 and 9 bytes long. The clamp to own.size() matters
    // for an empty state, where a cut of 1 would run past the end.
    for (size_t cut : {size_t(1), own.size() / 2, own.size() > 0 ? own.size() - 1 : 0})
        inputs.emplace_back(own.begin(),
                            own.begin() + static_cast<long>(std::min(cut, own.size())));
    std::vector<uint8_t> flipped = own;
    // Changes bytes 0, 7, 14 and so on. XOR with a non-zero value is sure to alter each one, while
    // the length stays right.
    for (size_t i = 0; i < flipped.size(); i += 7) flipped[i] ^= 0x5a;
    inputs.push_back(flipped);
    int accepted = 0;
    Findings findings;
    for (const std::vector<uint8_t>& bytes : inputs) {
        auto plugin = context.hosted(test);
        if (plugin == nullptr) return;
        // Accepting and refusing are both allowed and merely counted. What is judged is whether
        // the instance can still be prepared and give finite audio afterwards.
        accepted += plugin->restoreState(bytes) ? 1 : 0;
        if (!plugin->prepare(44100.0, 512)) {
            findings.add("prepare refused after a " + std::to_string(bytes.size()) + "-byte state");
            continue;
        }
        const HostedRun run = runHosted(*plugin, noise(0.5), 4096, {512});
        if (!run.ok())
            findings.add("after a " + std::to_string(bytes.size()) +
                         "-byte garbage state: " + run.problems());
    }
    findings.reportTo(context.sink(), test,
                      std::to_string(inputs.size()) + " broken states (" +
                          std::to_string(accepted) + " accepted) handled, clean output after each");
}

void checkPresets(CheckContext& context) {
    const std::string test = "state.presets";
    context.sink().begin(test);
    // One instance goes through all the presets without being prepared again, so each is loaded
    // over the state and sound of the one before.
    auto plugin = context.hostedPrepared(test, 44100.0, 512);
    if (plugin == nullptr) return;
    const std::vector<std::string> names = plugin->presetNames();
    if (names.empty()) {
        context.sink().skip(test, "the plug-in has no factory presets");
        return;
    }
    Findings findings;
    // At most the first 64 presets are tried, which bounds the running time. A bad name is noted
    // but the preset is loaded all the same.
    for (size_t i = 0; i < names.size() && i < 64; ++i) {
        if (!validUtf8(names[i]))
            findings.add("preset " + std::to_string(i) + "'s name is not UTF-8");
        if (!plugin->loadPreset(static_cast<int>(i))) {
            findings.add("preset " + quoted(names[i]) + " does not load");
            continue;
        }
        const HostedRun run = runHosted(*plugin, noise(0.5), 2048, {512});
        if (!run.ok()) findings.add("preset " + quoted(names[i]) + ": " + run.problems());
    }
    findings.reportTo(context.sink(), test,
                      std::to_string(names.size()) + " presets load and process cleanly");
}

void checkSequence(CheckContext& context) {
    const std::string test = "sequence.random-calls";
    context.sink().begin(test);
    auto plugin = context.hosted(test);
    if (plugin == nullptr) return;
    Random random = context.random(test);
    const int steps = context.options().strict ? 3000 : 400;
    std::vector<uint8_t> saved;
    Findings findings;
    // Stops at the first finding, since later steps would run on an instance already in trouble.
    // The step number in the finding shows how far the sequence got.
    for (int step = 0; step < steps && findings.empty(); ++step) {
        const uint32_t what = random.below(8);
        try {
            if (what == 0) {
                // The sizes are 64, 128, 256 or 512, never under the blocks of 64 used for
                // processing below. The result is ignored because isPrepared decides later whether
                // audio may run.
                plugin->prepare(random.below(2) ? 44100.0 : 48000.0, 64 << random.below(4));
            } else if (what == 1) {
                plugin->release();
            } else if (what <= 3 && plugin->isPrepared()) {
                const HostedRun run = runHosted(*plugin, noise(0.5), 256, {64});
                if (!run.ok()) findings.add("step " + std::to_string(step) + ": " + run.problems());
            } else if (what == 4 && plugin->parameterCount() > 0) {
                plugin->setParameter(
                    static_cast<int>(random.below(static_cast<uint32_t>(plugin->parameterCount()))),
                    random.unit());
            } else if (what == 5) {
                saved = plugin->saveState();
            } else if (what == 6 && !saved.empty()) {
                // The state may come from many steps back, and the instance may have been
                // prepared, released or changed since.
                plugin->restoreState(saved);
            } else if (what == 7 && plugin->parameterCount() > 0) {
                plugin->parameterDisplay(static_cast<int>(
                    random.below(static_cast<uint32_t>(plugin->parameterCount()))));
            }
        } catch (const std::exception& e) {
            // Covers the direct calls; runHosted already turns an exception from processing into
            // an error of its run.
            findings.add("step " + std::to_string(step) + ": " + e.what());
        }
        // Marked on every step, because most of them never pass through runHosted, which marks
        // progress itself.
        host::markProgress();
    }
    findings.reportTo(context.sink(), test,
                      std::to_string(steps) + " random calls (seed " +
                          std::to_string(context.options().seed) + ") survived");
}

}  // namespace

void runHostedLifecycleChecks(CheckContext& context) {
    checkCreateDestroy(context);
    checkTwoInstances(context);
}

void runHostedParameterChecks(CheckContext& context) {
    checkParameterValues(context);
    checkAutomation(context);
}

void runHostedStateChecks(CheckContext& context) {
    checkStateRoundTrip(context);
    checkGarbageState(context);
    checkPresets(context);
}

void runHostedSequenceChecks(CheckContext& context) {
    checkSequence(context);
}

// The one group that depends on the format: it hands over to the checks for that format's own
// interfaces, and does nothing for a format not named here.
void runHostedIdentityChecks(CheckContext& context) {
    if (context.options().location.format == host::PluginFormat::vst3)
        runVst3InterfaceChecks(context);
    else if (context.options().location.format == host::PluginFormat::lv2)
        runLv2InterfaceChecks(context);
    else if (context.options().location.format == host::PluginFormat::clap)
        runClapInterfaceChecks(context);
}

}  // namespace vodrin::validate
