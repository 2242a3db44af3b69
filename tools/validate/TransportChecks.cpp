// SPDX-License-Identifier: ISC
// What hosts do between blocks: suspend and resume, change the sample rate or
// block size, process before resuming or with more frames than announced.
#include "AudioRun.h"
#include "Checks.h"
#include "CrashNote.h"

namespace vodrin::validate {

namespace {

// The channel counts are read from the effect record on each call, so a setup built after
// configure or a dispatch uses the counts the plug-in reports at that moment.
RunSetup setupFor(PluginInstance& plugin, long frames, std::vector<int> blocks) {
    RunSetup setup;
    setup.inputs = plugin.effect()->numInputs;
    setup.outputs = plugin.effect()->numOutputs;
    setup.frames = frames;
    setup.blocks = std::move(blocks);
    return setup;
}

// One instance goes through all 20 rounds, so state left over from an earlier suspend can show up
// in a later round. Problems are collected with their round number instead of ending the loop, and
// each round takes its own noise seed, the round number.
void checkSuspendResume(CheckContext& context) {
    const std::string test = "transport.suspend-resume";
    context.sink().begin(test);
    auto plugin = context.started(test, 44100.0, 1024);
    if (plugin == nullptr) return;
    Findings findings;
    for (int round = 0; round < 20; ++round) {
        RunResult result = runAudio(*plugin, setupFor(*plugin, 2048, {1024}),
                                    noise(0.5, static_cast<unsigned>(round)));
        if (!result.problems().empty())
            findings.add("round " + std::to_string(round) + ": " + result.problems());
        plugin->suspend();
        // Rounds 3, 7, 11, 15 and 19 suspend twice but resume once, so a plug-in that counted
        // suspends would still be suspended in the next round.
        if (round % 4 == 3) plugin->suspend();  // a second suspend, as some hosts send
        plugin->resume();
    }
    findings.reportTo(context.sink(), test, "20 suspend/resume cycles between blocks");
}

void checkReconfigure(CheckContext& context) {
    const std::string test = "transport.rate-and-block-changes";
    context.sink().begin(test);
    auto plugin = context.started(test, 44100.0, 512);
    if (plugin == nullptr) return;
    struct Change {
        double rate;
        int block;
    };
    // The changes build on each other, since one instance runs through them all. The first alters
    // only the rate of the 44100 Hz, 512 frame start, later ones jump both ways and include
    // single-frame and odd-sized blocks, and the last returns to the starting pair.
    static const Change kChanges[] = {{96000, 512}, {44100, 64},    {192000, 4096}, {8000, 1},
                                      {48000, 333}, {384000, 2048}, {22050, 4096},  {44100, 512}};
    Findings findings;
    for (const Change& change : kChanges) {
        // Set before configure, so the note already names the new pair if either configure or the
        // audio run crashes.
        setCrashNote("%g Hz, block %d", change.rate, change.block);
        plugin->configure(change.rate, change.block);  // suspends around the change
        // The run is at least four full blocks long and never under 4096 frames: block 4096 gives
        // 16384 frames, block 1 gives 4096. The second size is a third of the announced one, 111
        // for 333, and the lower bound of 1 keeps block 1 from yielding a size of zero.
        RunSetup setup = setupFor(*plugin, std::max(4096, 4 * change.block),
                                  {change.block, std::max(1, change.block / 3)});
        RunResult result = runAudio(*plugin, setup, noise(0.5));
        if (!result.problems().empty())
            findings.add(std::to_string(static_cast<long>(change.rate)) + " Hz, block " +
                         std::to_string(change.block) + ": " + result.problems());
    }
    findings.reportTo(context.sink(), test,
                      std::to_string(sizeof kChanges / sizeof kChanges[0]) +
                          " changes of rate and block size between blocks, suspended around each");
}

// Some hosts change the block size without suspending; report what happens.
void checkChangeWhileRunning(CheckContext& context) {
    const std::string test = "transport.changes-while-resumed";
    context.sink().begin(test);
    auto plugin = context.started(test, 44100.0, 512);
    if (plugin == nullptr) return;
    // Sent as raw opcodes, because configure would suspend around the change. The block size
    // travels in the integer value argument and the rate in the float one.
    plugin->dispatch(effSetBlockSize, 0, 2048);
    plugin->dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    RunResult result = runAudio(*plugin, setupFor(*plugin, 8192, {2048}), noise(0.5));
    // Only non-finite output, writes outside the buffers or altered input fail here. Output left
    // unwritten is reported as information, since the check records how the plug-in reacts to a
    // host that did not suspend.
    if (result.nonFinite > 0 || result.outsideWrites > 0 || result.inputChanged > 0)
        context.sink().fail(test, result.problems());
    else
        context.sink().info(test, result.unwritten > 0
                                      ? "blocks after an unsuspended change were left unprocessed"
                                      : "processes normally after an unsuspended change");
}

void checkBeforeResume(CheckContext& context) {
    const std::string test = "transport.process-before-resume";
    context.sink().begin(test);
    // Takes a bare instance instead of a started one, then opens and configures it by hand, so
    // that no resume comes before the audio run.
    auto plugin = context.instance(test);
    if (plugin == nullptr) return;
    plugin->open();
    plugin->configure(44100.0, 512);
    RunResult result = runAudio(*plugin, setupFor(*plugin, 2048, {512}), noise(0.5));
    // Apart from the failures, the unwritten count picks one of three reports. With two outputs,
    // 4096 unwritten samples mean that nothing was processed, a smaller number above zero means
    // part of it was, and zero means all of it.
    if (result.nonFinite > 0 || result.outsideWrites > 0 || result.inputChanged > 0)
        context.sink().fail(test, result.problems());
    else
        context.sink().info(test, result.unwritten == 2048L * plugin->effect()->numOutputs
                                      ? "blocks before resume are left unprocessed"
                                  : result.unwritten > 0
                                      ? "blocks before resume are partly processed"
                                      : "blocks before resume are processed");
}

void checkOversizedBlock(CheckContext& context) {
    const std::string test = "transport.frames-above-block-size";
    context.sink().begin(test);
    auto plugin = context.started(test, 44100.0, 256);
    if (plugin == nullptr) return;
    // The instance was started with 256 frames, so these blocks are 4 and 16 times what it was
    // told to expect. A plug-in that sizes its scratch buffers from the announced value has to
    // split such blocks itself.
    RunResult result = runAudio(*plugin, setupFor(*plugin, 4096, {1024, 4096}), noise(0.5));
    // Output left unwritten is stale audio the host plays: a failure like any other.
    if (result.nonFinite > 0 || result.outsideWrites > 0 || result.inputChanged > 0 ||
        result.unwritten > 0)
        context.sink().fail(test, "blocks of 1024 and 4096 frames after announcing 256: " +
                                      result.problems());
    else
        context.sink().pass(
            test,
            "blocks of 1024 and 4096 frames after announcing 256: every output sample written");
    const std::string zero = "transport.zero-frames";
    // A second test on the same instance, which is still running after the oversized blocks.
    context.sink().begin(zero);
    // The outputs start at 7.0 as a marker, so that even a plug-in that clears its output with
    // zeros is noticed. One sample per buffer is enough, because a zero-frame call may not touch
    // any.
    float in0[1] = {0.0f}, in1[1] = {0.0f}, out0[1] = {7.0f}, out1[1] = {7.0f};
    // Eight channel pointers share two buffers per side, so a plug-in that looks up its channel
    // pointers before checking the frame count still finds valid ones.
    float* ins[8] = {in0, in1, in0, in1, in0, in1, in0, in1};
    float* outs[8] = {out0, out1, out0, out1, out0, out1, out0, out1};
    // A plug-in with more than eight channels on either side would index past these pointer
    // arrays, so the call is made only when both counts fit.
    if (plugin->effect()->numInputs <= 8 && plugin->effect()->numOutputs <= 8) {
        // The scope ends with the call, which keeps the string building and reporting below
        // outside it.
        AudioThreadScope audio;
        plugin->effect()->processReplacing(plugin->effect(), ins, outs, 0);
    }
    if (out0[0] != 7.0f || out1[0] != 7.0f)
        context.sink().fail(zero, "a zero-frame block wrote output");
    else
        context.sink().pass(zero, "a zero-frame block writes nothing");
}

}  // namespace

// Each check asks the context for its own plug-in, so the rate, block size or suspended state one
// of them leaves behind does not reach the next.
void runTransportChecks(CheckContext& context) {
    checkSuspendResume(context);
    checkReconfigure(context);
    checkChangeWhileRunning(context);
    checkBeforeResume(context);
    checkOversizedBlock(context);
}

}  // namespace vodrin::validate
