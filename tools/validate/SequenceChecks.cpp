// SPDX-License-Identifier: ISC
// Seeded random sequences of the calls a host makes, in orders no single test
// tries. The seed is printed; --seed replays a run step for step. A crash is
// charged to the step that was running, named through the crash note.

#include <cmath>
#include <cstdio>
#include <memory>

#include "AudioRun.h"
#include "CanaryText.h"
#include "Checks.h"
#include "CrashNote.h"
#include "GuardedBytes.h"
#include "window/HostWindow.h"

namespace vodrin::validate {

using window::HostWindow;

namespace {

// Drives one plug-in instance through a long random series of host calls and reports the first
// thing that goes wrong. runSequenceChecks derives a seed for each sequence and stops at the first
// problem text that runSequence returns. Within a sequence every choice comes from one Random
// object, so the draws and their order are what makes a seed replayable. Each step updates the
// crash note before it calls the plug-in, so a crash names the step and its arguments. What the
// plug-in sent to the host is judged from the HostRecord after closing.
const double kRates[] = {8000, 22050, 44100, 48000, 88200, 96000, 192000, 384000};
const int kBlocks[] = {1, 16, 64, 256, 512, 1024, 4096};

std::string runSequence(CheckContext& context, uint64_t seed, int steps) {
    Random random(seed);
    auto plugin = context.started("sequence", 44100.0, 1024);
    if (plugin == nullptr) return "could not start";
    AEffect* e = plugin->effect();
    const VstInt32 params = e->numParams;
    // The last chunk fetched in case 7, kept across steps so that a later step can hand it back
    // whole or damaged.
    std::vector<unsigned char> saved;
    // With a display, the editor opens, idles and closes between the other calls.
    std::unique_ptr<HostWindow> window;
    if (plugin->hasEditor()) {
        window.reset(new HostWindow(640, 480));
        // Without a usable display the pointer is null again, and operations 12 and 13 do nothing.
        // The steps still draw the same operation numbers.
        if (!window->available()) window.reset();
    }
    // Declared after window, so it is destroyed first and does not outlive the window it was
    // given.
    std::unique_ptr<host::WindowScope> follows;
    if (window != nullptr)
        follows.reset(
            new host::WindowScope(plugin->host(), HostWindow::resizeFromPlugin, window.get()));
    bool editorOpen = false;
    for (int step = 0; step < steps; ++step) {
        const uint32_t op = random.below(14);
        setCrashNote("seed %llu step %d op %u", static_cast<unsigned long long>(seed), step, op);
        // A copy of the step's prefix, because the cases below overwrite the note with a longer
        // text that starts with it.
        std::string where = crashNote();
        // Reaches one below and one above the valid indices on purpose: with 10 parameters,
        // below(12) gives 0 to 11 and the index runs from -1 to 10. It is drawn before the switch,
        // even for operations that ignore it, so moving this line changes what a seed replays.
        VstInt32 index =
            params > 0 ? static_cast<VstInt32>(random.below(static_cast<uint32_t>(params + 2))) - 1
                       : 0;
        switch (op) {
        case 0: {
            // One time in five the value is exactly 0 or 1, so the ends of the range come up far
            // more often than unit() would give them.
            float value = random.chance(20) ? static_cast<float>(random.below(2)) : random.unit();
            setCrashNote("%s: setParameter(%d, %g)", where.c_str(), index, value);
            plugin->uncheckedSetParameter(index, value);
            break;
        }
        case 1: {
            setCrashNote("%s: getParameter(%d)", where.c_str(), index);
            float value = plugin->uncheckedGetParameter(index);
            // Written as a negated range test so that NaN fails too, since every comparison with
            // NaN is false. Values read at the two invalid indices are not judged.
            if (index >= 0 && index < params && !(value >= 0.0f && value <= 1.0f))
                return std::string(crashNote()) + " read " + describeFloat(value);
            break;
        }
        case 2: {
            // Half of the calls ask for the display text, a quarter for the label and a quarter
            // for the name.
            VstInt32 opcode = random.chance(50)
                                  ? effGetParamDisplay
                                  : (random.chance(50) ? effGetParamLabel : effGetParamName);
            setCrashNote("%s: text opcode %d of parameter %d", where.c_str(), opcode, index);
            // Overlong texts are the text checks' business; here the call must only survive.
            probeText(kVstMaxParamStrLen,
                      [&](char* b) { return plugin->dispatch(opcode, index, 0, b); });
            break;
        }
        case 3:
        case 4: {
            // Audio is sent only to a resumed plug-in, so a suspend from an earlier step is undone
            // first.
            if (!plugin->isResumed()) plugin->resume();
            // Operation 4 asks for double precision but falls back to single when the plug-in has
            // none, so the step still sends a block.
            Precision kind = op == 4 && plugin->hasDouble() ? Precision::Double : Precision::Single;
            // Between 1 and the current block size, both included, so a block never exceeds the
            // size last set.
            int frames =
                1 + static_cast<int>(random.below(static_cast<uint32_t>(plugin->blockSize())));
            setCrashNote("%s: %s block of %d frames at %g Hz (block size %d)", where.c_str(),
                         precisionName(kind), frames, plugin->sampleRate(), plugin->blockSize());
            RunSetup setup;
            setup.precision = kind;
            setup.inputs = e->numInputs;
            setup.outputs = e->numOutputs;
            setup.frames = frames;
            setup.blocks = {frames};
            // The step number seeds the noise, so blocks differ between steps and are the same
            // again in a replay.
            RunResult result = runAudio(*plugin, setup, noise(0.5, static_cast<unsigned>(step)));
            if (!result.problems().empty())
                return std::string(crashNote()) + ": " + result.problems();
            break;
        }
        case 5:
            setCrashNote("%s: %s", where.c_str(), plugin->isResumed() ? "suspend" : "resume");
            if (plugin->isResumed())
                plugin->suspend();
            else
                plugin->resume();
            break;
        case 6: {
            double rate = kRates[random.below(sizeof kRates / sizeof kRates[0])];
            int block = kBlocks[random.below(sizeof kBlocks / sizeof kBlocks[0])];
            setCrashNote("%s: rate %g, block %d", where.c_str(), rate, block);
            plugin->configure(rate, block);
            break;
        }
        case 7: {
            if (!plugin->hasChunks()) break;
            VstInt32 kind = static_cast<VstInt32>(random.below(2));
            // The first visit has to fetch, as there is nothing to send yet. Later ones fetch
            // again 40 times in 100 and otherwise send the saved bytes back. The kind is drawn
            // anew each time, so a chunk fetched as a bank may be sent as a program.
            if (saved.empty() || random.chance(40)) {
                setCrashNote("%s: effGetChunk(%d)", where.c_str(), kind);
                void* data = nullptr;
                VstIntPtr size = plugin->dispatch(effGetChunk, kind, 0, &data);
                // The plug-in owns the memory it returns, so the bytes are copied at once. Empty
                // results and sizes of 16 MiB or more leave the earlier chunk in place.
                if (size > 0 && data != nullptr && size < (1 << 24))
                    saved.assign(static_cast<unsigned char*>(data),
                                 static_cast<unsigned char*>(data) + size);
            } else {
                std::vector<unsigned char> bytes = saved;
                // The mask is 1 to 255 and never 0, so the chosen byte really changes.
                if (random.chance(30))
                    bytes[random.below(static_cast<uint32_t>(bytes.size()))] ^=
                        static_cast<unsigned char>(1 + random.below(255));
                // Cuts the chunk to a random shorter length, from 0 to one below its size, so that
                // loading has to cope with missing data.
                if (random.chance(20))
                    bytes.resize(random.below(static_cast<uint32_t>(bytes.size())));
                setCrashNote("%s: effSetChunk(%d) of %zu bytes", where.c_str(), kind, bytes.size());
                GuardedBytes guarded(bytes);
                plugin->dispatch(effSetChunk, kind, static_cast<VstIntPtr>(guarded.size()),
                                 guarded.data());
            }
            break;
        }
        case 8: {
            // Goes one past the last program: 8 programs give 0 to 8. A count of zero is treated
            // as one, which gives 0 or 1.
            VstInt32 program = static_cast<VstInt32>(
                random.below(static_cast<uint32_t>(std::max(1, e->numPrograms) + 1)));
            setCrashNote("%s: effSetProgram(%d)", where.c_str(), program);
            plugin->dispatch(effSetProgram, 0, program);
            probeText(kVstMaxProgNameLen,
                      [&](char* b) { return plugin->dispatch(effGetProgramName, 0, 0, b); });
            break;
        }
        case 9: {
            VstIntPtr on = static_cast<VstIntPtr>(random.below(2));
            setCrashNote("%s: effSetBypass(%ld)", where.c_str(), static_cast<long>(on));
            plugin->dispatch(effSetBypass, 0, on);
            break;
        }
        case 10:
            setCrashNote("%s: queries", where.c_str());
            plugin->dispatch(effGetTailSize);
            plugin->dispatch(effGetPlugCategory);
            plugin->dispatch(effCanDo, 0, 0, const_cast<char*>("bypass"));
            plugin->dispatch(effGetProgram);
            break;
        case 12:
        case 13:
            // No further random numbers are drawn in these two cases, so a run without a window
            // does not shift the draws of later steps here.
            if (window == nullptr) break;
            if (op == 12) {
                setCrashNote("%s: %s", where.c_str(), editorOpen ? "effEditClose" : "effEditOpen");
                if (editorOpen)
                    plugin->dispatch(effEditClose);
                else
                    plugin->dispatch(effEditOpen, 0, 0, window->handle());
                editorOpen = !editorOpen;
            } else if (editorOpen) {
                setCrashNote("%s: effEditIdle", where.c_str());
                plugin->dispatch(effEditIdle);
            }
            // Handles window events after an open, a close or an idle, and also when operation 13
            // finds the editor closed.
            window->pump();
            break;
        default: {
            // Only operation 11 gets here. In VST 2.4, 0 stands for single precision and 1 for
            // double.
            VstIntPtr precision = static_cast<VstIntPtr>(random.below(2));
            setCrashNote("%s: effSetProcessPrecision(%ld)", where.c_str(),
                         static_cast<long>(precision));
            plugin->dispatch(effSetProcessPrecision, 0, precision);
            break;
        }
        }
    }
    // The loop may end with the editor open, and it has to be closed before the plug-in itself is.
    if (editorOpen) {
        setCrashNote("seed %llu: effEditClose", static_cast<unsigned long long>(seed));
        plugin->dispatch(effEditClose);
    }
    setCrashNote("seed %llu: close", static_cast<unsigned long long>(seed));
    // The counters are read after close so that calls the plug-in makes to the host while closing
    // are counted as well.
    HostRecord& record = plugin->record();
    plugin->close();
    if (record.automateBadIndex.load() > 0)
        return "the plug-in sent audioMasterAutomate for " +
               std::to_string(record.automateBadIndex.load()) +
               " parameter indices it does not have";
    if (record.automateBadValue.load() > 0)
        return "the plug-in sent audioMasterAutomate with " +
               std::to_string(record.automateBadValue.load()) + " values outside 0..1";
    // Compares totals only: three begins and two ends fail, whichever parameters they were for.
    if (record.beginEdit.load() != record.endEdit.load())
        return "unbalanced edit gestures: " + std::to_string(record.beginEdit.load()) +
               " audioMasterBeginEdit, " + std::to_string(record.endEdit.load()) +
               " audioMasterEndEdit";
    // Static, so the note about unknown opcodes appears once per process and not once per
    // sequence. It is information and does not fail the sequence.
    static bool toldUnknown = false;
    if (record.unknownOpcode.load() > 0 && !toldUnknown) {
        toldUnknown = true;
        context.sink().info("sequence.host-opcodes",
                            "asked the host for opcode " +
                                std::to_string(record.lastUnknownOpcode.load()) +
                                ", which it does not know (answered 0)");
    }
    return "";
}

}  // namespace

void runSequenceChecks(CheckContext& context) {
    const std::string test = "sequence.random-calls";
    context.sink().begin(test);
    // A strict run makes 12 * 4000 = 48000 calls, a normal one 2 * 400 = 800.
    const int sequences = context.options().strict ? 12 : 2;
    const int steps = context.options().strict ? 4000 : 400;
    for (int s = 0; s < sequences; ++s) {
        // Sequences use consecutive seeds: with --seed 100 the first runs on 100 and the second on
        // 101.
        uint64_t seed = context.options().seed + static_cast<uint64_t>(s);
        std::string problem = runSequence(context, seed, steps);
        if (!problem.empty()) {
            // Names the base seed, not the failing sequence's own one. Running again from the base
            // repeats the earlier sequences and then the failing one, while the crash note in the
            // problem text carries the exact seed.
            context.sink().fail(test, problem + " (replay with --seed " +
                                          std::to_string(context.options().seed) + ")");
            return;
        }
    }
    context.sink().pass(test, std::to_string(sequences) + " sequences of " + std::to_string(steps) +
                                  " random host calls from seed " +
                                  std::to_string(context.options().seed));
}

}  // namespace vodrin::validate
