// SPDX-License-Identifier: ISC
// Creating and closing instances the way scanners and hosts do, with no
// processing in between, and every opcode a host may send.
#include <cstring>
#include <memory>
#include <vector>

#include "AudioRun.h"
#include "Checks.h"
#include "CrashNote.h"

namespace vodrin::validate {

namespace {

// Ask everything a host asks while scanning; the answers are checked elsewhere.
void queryEverything(PluginInstance& plugin) {
    AEffect* effect = plugin.effect();
    // One 512-byte buffer serves all the text queries, each overwriting the last, because no text
    // is read here.
    std::vector<char> text(512, 0);
    for (VstInt32 op :
         {effGetEffectName, effGetVendorString, effGetProductString, effGetProgramName})
        plugin.dispatch(op, 0, 0, text.data());
    for (VstInt32 op : {effGetVendorVersion, effGetPlugCategory, effGetVstVersion, effGetTailSize,
                        effGetProgram, effGetNumMidiInputChannels, effGetNumMidiOutputChannels})
        plugin.dispatch(op);
    for (VstInt32 p = 0; p < effect->numParams; ++p) {
        for (VstInt32 op : {effGetParamName, effGetParamLabel, effGetParamDisplay})
            plugin.dispatch(op, p, 0, text.data());
        plugin.dispatch(effCanBeAutomated, p);
        // Properties, like the pins below, start zeroed for each index, so values from one index
        // never reach the plug-in as input for the next.
        VstParameterProperties properties{};
        plugin.dispatch(effGetParameterProperties, p, 0, &properties);
        plugin.getParameter(p);
    }
    // Names are asked for at most the first 128 programs: a plug-in with 1000 programs gets 128 of
    // these calls. The parameter loop above has no such limit.
    for (VstInt32 p = 0; p < effect->numPrograms && p < 128; ++p)
        plugin.dispatch(effGetProgramNameIndexed, p, -1, text.data());
    for (VstInt32 i = 0; i < effect->numInputs; ++i) {
        VstPinProperties pin{};
        plugin.dispatch(effGetInputProperties, i, 0, &pin);
    }
    for (VstInt32 o = 0; o < effect->numOutputs; ++o) {
        VstPinProperties pin{};
        plugin.dispatch(effGetOutputProperties, o, 0, &pin);
    }
    for (const char* can :
         {"bypass", "receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents",
          "plugAsChannelInsert", "plugAsSend", "1in1out", "2in2out", "offline", "noRealTime"}) {
        // The cast only fits the literal to the void* that dispatch takes. The string is input to
        // the plug-in, and writing to it would be undefined.
        plugin.dispatch(effCanDo, 0, 0, const_cast<char*>(can));
    }
    void* chunk = nullptr;
    // Index 0 asks for the whole bank and index 1 for the current program. The plug-in hands back
    // a pointer to memory it keeps, so nothing is freed here.
    if ((effect->flags & effFlagsProgramChunks) != 0) {
        plugin.dispatch(effGetChunk, 0, 0, &chunk);
        plugin.dispatch(effGetChunk, 1, 0, &chunk);
    }
    // The plug-in fills in both pointers: the input one travels through the value argument and the
    // output one through ptr. Both start null in case it leaves them alone.
    VstSpeakerArrangement* in = nullptr;
    VstSpeakerArrangement* out = nullptr;
    plugin.dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out);
    // Only the size is asked for; the editor is not opened.
    if ((effect->flags & effFlagsHasEditor) != 0) {
        ERect* rect = nullptr;
        plugin.dispatch(effEditGetRect, 0, 0, &rect);
    }
}

// Runs in two phases. The first loads the module anew for each single instance, 3 times or 10 when
// strict; the second creates 25 or 100 instances, one after another, from one loaded module. The
// first failure ends the test, and its message counts from 1.
void coldCycles(CheckContext& context) {
    const std::string test = "lifecycle.open-close-cold";
    context.sink().begin(test);
    const int modules = context.options().strict ? 10 : 3;
    const int instances = context.options().strict ? 100 : 25;
    for (int m = 0; m < modules; ++m) {
        std::string error;
        auto module = PluginModule::load(context.options().pluginPath, error);
        if (module == nullptr) {
            context.sink().fail(test, "load " + std::to_string(m + 1) + ": " + error);
            return;
        }
        // Declared after the module, so it is destroyed first at the end of each pass. An instance
        // must not outlive the module whose code it runs.
        auto plugin = createInstance(*module, error);
        if (plugin == nullptr) {
            context.sink().fail(test, "load " + std::to_string(m + 1) + ": " + error);
            return;
        }
        plugin->open();
        plugin->close();
    }
    PluginModule* module = context.module(test);
    if (module == nullptr) return;
    for (int i = 0; i < instances; ++i) {
        std::string error;
        auto plugin = createInstance(*module, error);
        if (plugin == nullptr) {
            context.sink().fail(test, "instance " + std::to_string(i + 1) + ": " + error);
            return;
        }
        plugin->open();
        plugin->close();
    }
    context.sink().pass(test, std::to_string(modules) + " loads of the module and " +
                                  std::to_string(instances) + " instances opened and closed");
}

void queryWithoutProcessing(CheckContext& context) {
    const std::string test = "lifecycle.query-without-processing";
    context.sink().begin(test);
    // A new instance each round, so every query sequence meets a plug-in that was opened but never
    // configured or resumed.
    for (int round = 0; round < 3; ++round) {
        auto plugin = context.instance(test);
        if (plugin == nullptr) return;
        plugin->open();
        queryEverything(*plugin);
        plugin->close();
    }
    context.sink().pass(test, "3 instances opened, queried in full and closed without processing");
}

// Instances must not share state: changing one leaves the other as it was.
void independentInstances(CheckContext& context) {
    const std::string test = "lifecycle.independent-instances";
    context.sink().begin(test);
    // Both instances are started before either is changed, so b's first readings already come from
    // a time when two are alive.
    auto a = context.started(test);
    auto b = context.started(test);
    if (a == nullptr || b == nullptr) return;
    const VstInt32 count = a->effect()->numParams;
    std::vector<float> before;
    for (VstInt32 p = 0; p < count; ++p) before.push_back(b->getParameter(p));
    // Each value goes to the far end of the range: 0.3 becomes 1 and 0.5 becomes 0. Any value
    // within 0..1 thus moves by at least 0.5, too far for rounding to hide a leak into b.
    for (VstInt32 p = 0; p < count; ++p)
        a->setParameter(p, before[static_cast<size_t>(p)] < 0.5f ? 1.0f : 0.0f);
    for (VstInt32 p = 0; p < count; ++p) {
        float now = b->getParameter(p);
        // An exact comparison, because b was never written to. Written as a negated equality, it
        // also reports NaN.
        if (!(now == before[static_cast<size_t>(p)])) {
            context.sink().fail(test, "changing parameter " + std::to_string(p) +
                                          " of one instance changed another's from " +
                                          describeFloat(before[static_cast<size_t>(p)]) + " to " +
                                          describeFloat(now));
            return;
        }
    }
    // Silence through one instance while the other processes noise must come
    // out as it does from an instance running alone.
    auto alone = context.started(test);
    if (alone == nullptr) return;
    RunSetup setup;
    setup.inputs = a->effect()->numInputs;
    setup.outputs = a->effect()->numOutputs;
    setup.frames = 8192;
    setup.blocks = {512};
    RunResult quietAlone = runAudio(*alone, setup, silence());
    RunResult quiet;
    quiet.out.assign(static_cast<size_t>(setup.outputs), {});
    // The two instances take turns in 16 runs of 512 frames, which add up to the 8192 frames that
    // the lone instance processes in one run. Everything else in the setup is copied, so the
    // outputs can be compared frame by frame.
    RunSetup one = setup;
    one.frames = 512;
    for (long frame = 0; frame < setup.frames; frame += 512) {
        // a goes first in each turn, so its noise has already passed through when b handles the
        // same stretch. The frame number is the seed, which gives each turn different noise.
        runAudio(*a, one, noise(0.5, static_cast<unsigned>(frame)));
        RunResult part = runAudio(*b, one, silence());
        for (size_t c = 0; c < part.out.size() && c < quiet.out.size(); ++c)
            quiet.out[c].insert(quiet.out[c].end(), part.out[c].begin(), part.out[c].end());
    }
    // Only a repeatable plug-in can be compared with itself.
    auto again = context.started(test);
    if (again == nullptr) return;
    RunResult quietAgain = runAudio(*again, setup, silence());
    long where = 0;
    double difference = maxDifference(quiet, quietAlone, &where);
    // This test must come before the one on difference: a plug-in whose two lone runs differ, say
    // through random dither, would otherwise be blamed for sharing state. It ends with an info
    // line, not a failure.
    if (maxDifference(quietAlone, quietAgain) > 1e-9) {
        context.sink().info(test, "silence through two lone instances already differs: not "
                                  "repeatable, audio not compared");
        return;
    }
    if (difference > 1e-9) {
        context.sink().fail(test, "silence through one instance differs by " +
                                      describeFloat(difference) + " at frame " +
                                      std::to_string(where) +
                                      " while another processes noise: shared state");
        return;
    }
    context.sink().pass(test, "two live instances keep their own parameters and audio");
}

// A session with many instances of the plug-in, processing in turn.
void manyInstances(CheckContext& context) {
    const std::string test = "lifecycle.many-instances";
    context.sink().begin(test);
    const int count = context.options().strict ? 64 : 16;
    // Holds every instance until the end, so all 16, or 64 when strict, are alive at once. If one
    // fails to start, the return destroys those already made.
    std::vector<std::unique_ptr<PluginInstance>> plugins;
    for (int i = 0; i < count; ++i) {
        auto plugin = context.started(test, 44100.0, 512);
        if (plugin == nullptr) return;
        plugins.push_back(std::move(plugin));
    }
    Findings findings;
    // The rounds are the outer loop, so between two blocks of one instance all the others process
    // one. State kept in globals would be overwritten in between.
    for (int round = 0; round < 8; ++round) {
        for (size_t i = 0; i < plugins.size(); ++i) {
            RunSetup setup;
            setup.inputs = plugins[i]->effect()->numInputs;
            setup.outputs = plugins[i]->effect()->numOutputs;
            setup.frames = 512;
            // The seed is the instance's index: each instance gets its own noise, and the same
            // noise in all 8 rounds.
            RunResult result = runAudio(*plugins[i], setup, noise(0.5, static_cast<unsigned>(i)));
            if (!result.problems().empty())
                findings.add("instance " + std::to_string(i) + ": " + result.problems());
        }
    }
    // Closed in creation order, not in reverse, as a host closing a session does.
    for (auto& plugin : plugins) plugin->close();
    findings.reportTo(context.sink(), test,
                      std::to_string(count) + " live instances processed in turn and closed");
}

// Opcodes outside the usual set, with harmless arguments: none may crash.
void otherOpcodes(CheckContext& context) {
    const std::string test = "lifecycle.other-opcodes";
    context.sink().begin(test);
    auto plugin = context.instance(test);
    if (plugin == nullptr) return;
    plugin->open();
    static const VstInt32 kOthers[] = {9,  16, 17, 18, 20, 21, 22, 28, 30, 31, 32,
                                       36, 37, 39, 40, 46, 53, 54, 55, 57, 62, 63,
                                       64, 65, 66, 70, 74, 75, 76, 80, 81, 100};
    std::vector<unsigned char> scratch(8192, 0);
    int answered = 0;
    for (VstInt32 op : kOthers) {
        // Set before the call, so that the note already names the opcode if the call crashes.
        setCrashNote("opcode %d", op);
        // Cleared for each opcode; otherwise bytes written by one call would be the next one's
        // input.
        std::fill(scratch.begin(), scratch.end(), 0);
        // Answers are only counted for the message. Neither zero nor non-zero fails the test.
        if (plugin->dispatch(op, 0, 0, scratch.data()) != 0) ++answered;
    }
    // Set rate and block size in one call, as old hosts do.
    plugin->dispatch(43, 0, 1024, nullptr, 44100.0f);
    // An empty event list is a normal call for any plug-in.
    VstEvents events{};
    plugin->dispatch(effProcessEvents, 0, 0, &events);
    plugin->dispatch(effSetProcessPrecision, 0, kVstProcessPrecision32);
    plugin->dispatch(effSetTotalSampleToProcess, 0, 4096);
    plugin->dispatch(effSetEditKnobMode, 0, 2);
    plugin->dispatch(effVendorSpecific, 0, 0, scratch.data());
    plugin->close();
    // The count comes from the array itself, so adding an opcode to the table updates the message.
    context.sink().pass(test, std::to_string(sizeof kOthers / sizeof kOthers[0]) +
                                  " other opcodes sent without a crash (" +
                                  std::to_string(answered) + " answered non-zero)");
}

}  // namespace

// Each check obtains its own instances and returns early on failure, so a failed check does not
// keep the later ones from running.
void runLifecycleChecks(CheckContext& context) {
    coldCycles(context);
    queryWithoutProcessing(context);
    independentInstances(context);
    manyInstances(context);
    otherOpcodes(context);
}

}  // namespace vodrin::validate
