// SPDX-License-Identifier: ISC
// Parameters: every value reads back as set (a stepped parameter as its
// nearest step), texts stay within their buffers at every value, odd indices
// are survived, and automation while processing, also from a second thread.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <set>
#include <thread>

#include "AudioRun.h"
#include "CanaryText.h"
#include "Checks.h"
#include "CrashNote.h"

namespace vodrin::validate {

namespace {

// Read-back error allowed for a continuous parameter: float rounding through
// the plug-in's own units.
constexpr double kContinuousTolerance = 1e-4;
// Allowed error for stepped parameters, and for any parameter when its original value is set back.
// It is tighter than the continuous one because such a value should be one the plug-in can hold
// exactly.
constexpr double kStepTolerance = 1e-6;
// Intervals in the sweep, so it has 201 values: 0, 0.005, 0.01 and so on up to 1.
constexpr int kSweep = 200;
// Parameters swept one by one; beyond this the first ones stand for all.
constexpr VstInt32 kMostSwept = 1024;

// Used by the read-back and text checks. The odd-index check goes through all parameters, since it
// has to notice a change in any of them.
VstInt32 sweptCount(PluginInstance& plugin) {
    return std::min(plugin.effect()->numParams, kMostSwept);
}

std::string parameterName(PluginInstance& plugin, VstInt32 index) {
    // The name is read through a probe too, as a plug-in with faulty texts must not upset the
    // report about it. With an empty name the result is just "parameter 3".
    TextProbe probe = probeText(
        kVstMaxParamStrLen, [&](char* b) { return plugin.dispatch(effGetParamName, index, 0, b); });
    return "parameter " + std::to_string(index) +
           (probe.text.empty() ? "" : " " + quoted(probe.text));
}

// The values a stepped parameter can take: from its properties when it says,
// else what a sweep reads back when that is a small set.
std::vector<double> stepsOf(PluginInstance& plugin, VstInt32 index,
                            const std::vector<double>& readBack) {
    VstParameterProperties props{};
    // What the plug-in declares wins over what the sweep saw. A switch gives 0 and 1; an integer
    // range from 0 to 4 gives 0, 0.25, 0.5, 0.75 and 1. Since the maximum must exceed the minimum,
    // n is at least 1 and the division is defined.
    if (plugin.dispatch(effGetParameterProperties, index, 0, &props) == 1) {
        if ((props.flags & kVstParameterIsSwitch) != 0) return {0.0, 1.0};
        if ((props.flags & kVstParameterUsesIntegerMinMax) != 0 &&
            props.maxInteger > props.minInteger && props.maxInteger - props.minInteger < 1000) {
            std::vector<double> grid;
            int n = props.maxInteger - props.minInteger;
            for (int k = 0; k <= n; ++k) grid.push_back(static_cast<double>(k) / n);
            return grid;
        }
    }
    // The set removes duplicates and sorts. For the 201 sweep values the second limit is 201 / 4 =
    // 50, so 32 is the one that decides: 12 distinct readings make a stepped parameter, while 40
    // make it continuous.
    std::set<double> distinct(readBack.begin(), readBack.end());
    if (distinct.size() <= 32 && distinct.size() < readBack.size() / 4)
        return {distinct.begin(), distinct.end()};
    // An empty result means continuous, and checkReadBack then applies the wider tolerance.
    return {};
}

// Needs at least one step, as front() on an empty vector is undefined. At equal distance the
// earlier step stays: for 0.25 between 0 and 0.5 the result is 0, which is why the caller allows
// ties.
double nearest(const std::vector<double>& steps, double value) {
    double best = steps.front();
    for (double s : steps) {
        if (std::fabs(s - value) < std::fabs(best - value)) best = s;
    }
    return best;
}

void checkReadBack(CheckContext& context, PluginInstance& plugin) {
    const std::string test = "parameters.read-back";
    context.sink().begin(test);
    Random random = context.random(test);
    Findings findings;
    int stepped = 0;
    double worstContinuous = 0.0;
    const VstInt32 count = sweptCount(plugin);
    for (VstInt32 p = 0; p < count; ++p) {
        const float original = plugin.getParameter(p);
        std::vector<float> values;
        for (int k = 0; k <= kSweep; ++k) values.push_back(static_cast<float>(k) / kSweep);
        for (int k = 0; k < 10; ++k) values.push_back(random.unit());
        std::vector<double> readBack;
        for (float v : values) {
            setCrashNote("parameter %d set to %g", p, static_cast<double>(v));
            plugin.setParameter(p, v);
            readBack.push_back(plugin.getParameter(p));
        }
        // Only the 201 sweep readings are passed on. The 10 random ones stay out, so they test the
        // steps instead of helping to define them.
        std::vector<double> steps = stepsOf(
            plugin, p, std::vector<double>(readBack.begin(), readBack.begin() + kSweep + 1));
        if (!steps.empty()) ++stepped;
        int problems = 0;
        // Stops at the first bad value, so a broken parameter adds one finding from this loop and
        // not up to 211.
        for (size_t i = 0; i < values.size() && problems == 0; ++i) {
            double v = values[i];
            double r = readBack[i];
            std::string what = parameterName(plugin, p) + ": set " + describeFloat(v) + ", reads " +
                               describeFloat(r);
            if (!std::isfinite(r) || r < 0.0 || r > 1.0) {
                findings.add(what + " (outside 0..1)");
                ++problems;
            } else if (!steps.empty()) {
                // Either the plug-in keeps the value as set, or it quantizes to its nearest step.
                double want = nearest(steps, v);
                // Halfway between two steps either one is right. With steps 0 and 0.5, setting
                // 0.25 and reading 0.5 gives a distance of 0.25 both to the reading and to the
                // step that nearest picks, so it passes.
                bool tie = std::fabs(std::fabs(r - v) - std::fabs(want - v)) <= kStepTolerance;
                bool asSet = std::fabs(r - v) <= kStepTolerance;
                if (std::fabs(r - want) > kStepTolerance && !tie && !asSet) {
                    findings.add(what + ", not its nearest step " + describeFloat(want) + " of " +
                                 std::to_string(steps.size()));
                    ++problems;
                }
            } else {
                worstContinuous = std::max(worstContinuous, std::fabs(r - v));
                if (std::fabs(r - v) > kContinuousTolerance) {
                    findings.add(what + " (off by " + describeFloat(std::fabs(r - v)) + ")");
                    ++problems;
                }
            }
        }
        plugin.setParameter(p, original);
        float restored = plugin.getParameter(p);
        // Negating the comparison makes a NaN reading count as a failure, since every comparison
        // with NaN is false. The original value came from the plug-in itself, so even a stepped
        // parameter should return it.
        if (!(std::fabs(restored - original) <= kStepTolerance))
            findings.add(parameterName(plugin, p) + ": set back to " + describeFloat(original) +
                         ", reads " + describeFloat(restored));
    }
    findings.reportTo(
        context.sink(), test,
        std::to_string(count) + " parameters set to 0, 1, a sweep and random values and back; " +
            std::to_string(stepped) + " stepped read back their nearest step, the rest within " +
            describeFloat(worstContinuous));
}

void checkTexts(CheckContext& context, PluginInstance& plugin) {
    const std::string test = "parameters.texts";
    context.sink().begin(test);
    Random random = context.random(test);
    Findings findings;
    const VstInt32 count = sweptCount(plugin);
    for (VstInt32 p = 0; p < count; ++p) {
        const float original = plugin.getParameter(p);
        // Display text can change with the value, so each text is read again at all six values.
        // With three texts that makes 18 probes per parameter.
        for (float v : {0.0f, 0.5f, 1.0f, random.unit(), random.unit(), random.unit()}) {
            setCrashNote("texts of parameter %d at %g", p, static_cast<double>(v));
            plugin.setParameter(p, v);
            for (VstInt32 op : {effGetParamDisplay, effGetParamLabel, effGetParamName}) {
                TextProbe probe = probeText(kVstMaxParamStrLen,
                                            [&](char* b) { return plugin.dispatch(op, p, 0, b); });
                std::string problem = probe.problem(kVstMaxParamStrLen);
                const char* kind = op == effGetParamDisplay ? "display"
                                   : op == effGetParamLabel ? "label"
                                                            : "name";
                if (!problem.empty())
                    findings.add(parameterName(plugin, p) + " at " + describeFloat(v) + ": " +
                                 kind + " " + problem);
            }
        }
        plugin.setParameter(p, original);
    }
    findings.reportTo(context.sink(), test,
                      "display, label and name of " + std::to_string(count) +
                          " parameters end within 9 bytes at 0, 0.5, 1 and random values");
}

void checkOddIndices(CheckContext& context, PluginInstance& plugin) {
    const std::string test = "parameters.odd-indices";
    context.sink().begin(test);
    Findings findings;
    // The count itself is the first index out of range; the last valid one is one less.
    const VstInt32 count = plugin.effect()->numParams;
    std::vector<float> before;
    // Serves twice: to show that odd indices changed nothing, and to restore each parameter after
    // the out-of-range values below.
    for (VstInt32 p = 0; p < count; ++p) before.push_back(plugin.getParameter(p));
    for (VstInt32 index : {count, count + 1, -1, INT_MAX, INT_MIN}) {
        setCrashNote("parameter index %d", index);
        plugin.uncheckedSetParameter(index, 0.5f);
        plugin.uncheckedGetParameter(index);
        for (VstInt32 op : {effGetParamDisplay, effGetParamLabel, effGetParamName}) {
            TextProbe probe = probeText(kVstMaxParamStrLen,
                                        [&](char* b) { return plugin.dispatch(op, index, 0, b); });
            // Only writing beyond the limit is a finding here. checkTexts, with its valid indices,
            // reports any problem the probe finds.
            if (probe.beyondLimit > 0)
                findings.add("index " + std::to_string(index) + ": " +
                             probe.problem(kVstMaxParamStrLen));
        }
        plugin.dispatch(effCanBeAutomated, index);
    }
    for (VstInt32 p = 0; p < count; ++p) {
        if (!(plugin.getParameter(p) == before[static_cast<size_t>(p)]))
            findings.add("setting an index outside 0.." + std::to_string(count - 1) + " changed " +
                         parameterName(plugin, p));
    }
    // Values outside 0..1: a host should not send them; the plug-in should not keep them.
    std::string kept;
    // Must follow the comparison above, because it changes the parameters. A plug-in that clamps
    // 1.5 to 1 passes. Only the first offender is kept, and it becomes an info line under its own
    // test name, so it never fails the odd-index test.
    for (VstInt32 p = 0; p < count; ++p) {
        for (float v : {-0.5f, 1.5f}) {
            plugin.setParameter(p, v);
            float r = plugin.getParameter(p);
            if ((!std::isfinite(r) || r < 0.0f || r > 1.0f) && kept.empty())
                kept = parameterName(plugin, p) + " keeps " + describeFloat(r) +
                       " after being set to " + describeFloat(v);
        }
        plugin.setParameter(p, before[static_cast<size_t>(p)]);
    }
    if (!kept.empty()) context.sink().info("parameters.out-of-range-values", kept);
    findings.reportTo(context.sink(), test,
                      "indices -1, " + std::to_string(count) +
                          ", INT_MAX and INT_MIN survived and changed nothing");
}

// Parameter changes between blocks, from the audio thread as automation
// playback does, jumping between extremes and random values.
void checkAutomationBetweenBlocks(CheckContext& context) {
    const std::string test = "parameters.automation-between-blocks";
    context.sink().begin(test);
    auto plugin = context.started(test, 44100.0, 1024);
    if (plugin == nullptr) return;
    Random random = context.random(test);
    Findings findings;
    PluginInstance* raw = plugin.get();
    // Both precisions run on the same instance, so the double pass starts with the parameters as
    // the single pass left them.
    for (Precision kind : {Precision::Single, Precision::Double}) {
        if (kind == Precision::Double && !plugin->hasDouble()) continue;
        RunSetup setup;
        setup.precision = kind;
        setup.inputs = plugin->effect()->numInputs;
        setup.outputs = plugin->effect()->numOutputs;
        setup.frames = 44100;
        // Sizes vary from one frame up to 1024, which is the block size the plug-in was started
        // with and so the most it has to accept.
        setup.blocks = {64, 1, 300, 1024, 17};
        int block = 0;
        setup.beforeBlock = [&](long) {
            VstInt32 n = raw->effect()->numParams;
            for (VstInt32 p = 0; p < n; ++p) {
                // Every third block sets all parameters to one extreme, in turn: 0 at block 0, 1
                // at block 3, 0 at block 6. In the other blocks each parameter gets its own random
                // value.
                float v = (block % 3 == 0) ? static_cast<float>(block % 2) : random.unit();
                raw->setParameter(p, v);
            }
            ++block;
        };
        RunResult result = runAudio(*plugin, setup, noise(0.5));
        if (!result.problems().empty())
            findings.add(std::string(precisionName(kind)) + ": " + result.problems());
    }
    findings.reportTo(context.sink(), test,
                      "every parameter changed before every block; output stays sound");
}

// Automation from a second thread while the audio thread processes, as hosts
// deliver user-interface changes.
void checkAutomationThread(CheckContext& context) {
    const std::string test = "parameters.automation-thread";
    context.sink().begin(test);
    auto plugin = context.started(test, 48000.0, 512);
    if (plugin == nullptr) return;
    const VstInt32 count = plugin->effect()->numParams;
    // The thread below draws an index below count, and with no parameters there is none to draw.
    if (count == 0) {
        context.sink().skip(test, "no parameters");
        return;
    }
    std::atomic<bool> stop{false};
    std::atomic<long> changes{0};
    Random random = context.random(test);
    PluginInstance* raw = plugin.get();
    // Captures by reference, so the locals above must outlive the thread, and no path may return
    // before the join. From here on random belongs to this thread alone; just the two atomics are
    // shared with the main one.
    std::thread ui([&] {
        char text[256];
        while (!stop.load()) {
            VstInt32 p = static_cast<VstInt32>(random.below(static_cast<uint32_t>(count)));
            raw->setParameter(p, random.unit());
            raw->getParameter(p);
            raw->dispatch(effGetParamDisplay, p, 0, text);
            changes.fetch_add(1);
        }
    });
    RunSetup setup;
    setup.inputs = plugin->effect()->numInputs;
    setup.outputs = plugin->effect()->numOutputs;
    setup.frames = context.options().strict ? 48000 * 10 : 48000 * 2;
    setup.blocks = {512, 128, 480};
    RunResult result = runAudio(*plugin, setup, noise(0.5));
    // The flag has to be set before the join, or the loop would never end and join would wait
    // forever. After the join the number of changes is final.
    stop.store(true);
    ui.join();
    if (!result.problems().empty())
        context.sink().fail(test, result.problems());
    else
        context.sink().pass(test, std::to_string(changes.load()) +
                                      " changes from a second thread during " +
                                      std::to_string(setup.frames / 48000) + " s of processing");
}

}  // namespace

void runParameterChecks(CheckContext& context) {
    // One instance, opened but not resumed here, serves the first three checks. Each puts the
    // original values back, so the next one starts from them. The automation checks start
    // instances of their own, after this one is closed.
    auto plugin = context.instance("parameters.read-back");
    if (plugin == nullptr) return;
    plugin->open();
    // With no parameters the whole group is skipped under one name, including both automation
    // checks.
    if (plugin->effect()->numParams == 0) {
        context.sink().skip("parameters", "the plug-in has no parameters");
        return;
    }
    checkReadBack(context, *plugin);
    checkTexts(context, *plugin);
    checkOddIndices(context, *plugin);
    plugin->close();
    checkAutomationBetweenBlocks(context);
    checkAutomationThread(context);
}

}  // namespace vodrin::validate
