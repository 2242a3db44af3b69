// SPDX-License-Identifier: ISC
// The same input must give the same output however the host cuts it into
// blocks, and whether the host processes in place or not. A plug-in whose two
// identical runs already differ (reverbs, random modulation) is reported.
#include <cmath>

#include "AudioRun.h"
#include "Checks.h"

namespace vodrin::validate {

namespace {

// Largest difference tolerated between two cuts of one signal; plug-ins that
// smooth per block legitimately differ by rounding.
constexpr double kTolerance = 1e-6;

// While ok is false no instance could be started, so result is only a default value and must not
// be compared.
struct Run {
    RunResult result;
    bool ok = false;
};

// Each call starts its own instance and feeds it the same noise for 44100 frames, so two runs
// differ only in the arguments given here. The instance is started for blocks of up to 4096
// frames, so no entry in blocks may be larger.
Run runOnce(CheckContext& context, const std::string& test, Precision kind,
            const std::vector<int>& blocks, bool inPlace) {
    Run run;
    auto plugin = context.started(test, 44100.0, 4096);
    if (plugin == nullptr) return run;
    RunSetup setup;
    setup.precision = kind;
    setup.inputs = plugin->effect()->numInputs;
    setup.outputs = plugin->effect()->numOutputs;
    setup.frames = 44100;
    setup.blocks = blocks;
    setup.inPlace = inPlace;
    run.result = runAudio(*plugin, setup, noise(0.5, 3));
    run.ok = true;
    return run;
}

// Goes by the category the plug-in reports, not by its output. A true answer only softens a later
// failure to an information line.
bool claimsRandomness(CheckContext& context, const std::string& test) {
    auto plugin = context.instance(test);
    if (plugin == nullptr) return false;
    plugin->open();
    VstIntPtr category = plugin->dispatch(effGetPlugCategory);
    return category == kPlugCategRoomFx || category == kPlugCategGenerator ||
           category == kPlugCategSynth;
}

std::string differenceText(double difference, long where) {
    return "outputs differ by up to " + describeFloat(difference) + " (first at frame " +
           std::to_string(where) + ")";
}

}  // namespace

void runSplitChecks(CheckContext& context) {
    const std::string determinism = "split.determinism";
    context.sink().begin(determinism);
    Run first = runOnce(context, determinism, Precision::Single, {512}, false);
    Run again = runOnce(context, determinism, Precision::Single, {512}, false);
    if (!first.ok || !again.ok) return;
    long where = 0;
    double repeat = maxDifference(first.result, again.result, &where);
    bool deterministic = repeat == 0.0;
    if (deterministic)
        context.sink().pass(determinism,
                            "two fresh instances give identical output for identical input");
    else
        context.sink().info(determinism, "not deterministic: " + differenceText(repeat, where));
    // One matching pair of runs does not rule out randomness, so the category is asked as well,
    // but only when the runs matched.
    bool random = !deterministic || claimsRandomness(context, determinism);

    // This instance is only asked for its precisions and channel counts; the audio runs below
    // start their own.
    auto instance = context.instance(determinism);
    if (instance == nullptr) return;
    instance->open();
    std::vector<Precision> kinds{Precision::Single};
    if (instance->hasDouble()) kinds.push_back(Precision::Double);
    const bool square = instance->effect()->numInputs == instance->effect()->numOutputs;
    instance->close();

    for (Precision kind : kinds) {
        const std::string test = std::string("split.blocks-") + precisionName(kind);
        context.sink().begin(test);
        Run whole = runOnce(context, test, kind, {4096}, false);
        // Mixes single frames, odd sizes and powers of two, up to the 4096 frames the instance was
        // started for.
        Run cut = runOnce(context, test, kind, {1, 5, 64, 700, 13, 4096, 255, 2, 1024, 3}, false);
        // Returning here also gives up the in-place check and any remaining precision.
        if (!whole.ok || !cut.ok) return;
        double difference = maxDifference(whole.result, cut.result, &where);
        // The order of these branches decides the verdict: a difference of 5e-7 passes even for a
        // random plug-in, while 1e-3 is information for a random one and a failure for the rest.
        if (difference == 0.0)
            context.sink().pass(test,
                                "blocks of 4096 and of 1 to 4096 frames give bit-identical output");
        else if (difference <= kTolerance)
            context.sink().pass(test, "blocks of 4096 and of 1 to 4096 frames agree within " +
                                          describeFloat(difference));
        else if (random)
            context.sink().info(test, "random or reverberant plug-in: " +
                                          differenceText(difference, where));
        else
            context.sink().fail(test,
                                "splitting the same input into other blocks changes the output: " +
                                    differenceText(difference, where));

        const std::string inPlace = std::string("split.in-place-") + precisionName(kind);
        context.sink().begin(inPlace);
        // Each output needs an input buffer to share, so unequal counts cannot be run in place.
        // The loop continues so that double precision still gets its block check.
        if (!square) {
            context.sink().skip(inPlace, "input and output counts differ");
            continue;
        }
        // Both runs use blocks of 512, which leaves the aliasing as the one difference between
        // them.
        Run shared = runOnce(context, inPlace, kind, {512}, true);
        Run apart = runOnce(context, inPlace, kind, {512}, false);
        if (!shared.ok || !apart.ok) return;
        difference = maxDifference(shared.result, apart.result, &where);
        // Problems found in the aliased run come first, so they fail the test even when both runs
        // agree or the plug-in is random.
        if (!shared.result.problems().empty())
            context.sink().fail(inPlace, shared.result.problems());
        else if (difference <= kTolerance)
            context.sink().pass(
                inPlace, "processing with outputs aliasing the inputs gives the same output");
        else if (random)
            context.sink().info(inPlace, "random or reverberant plug-in: " +
                                             differenceText(difference, where));
        else
            context.sink().fail(
                inPlace, "outputs aliasing the inputs (as many hosts process) change the result: " +
                             differenceText(difference, where));
    }
}

}  // namespace vodrin::validate
