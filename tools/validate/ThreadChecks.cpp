// SPDX-License-Identifier: ISC
// Hosts call a plug-in from three threads at once: the audio thread processes
// and plays automation between blocks, a second thread (a control surface,
// the session loader) sets parameters and restores chunks at the same time,
// and the user-interface thread opens, idles and closes the editor. So there
// are two writers of parameters at once. This group plays all three together
// in many short rounds; after each it asks whether the plug-in sounds like a
// fresh instance given the same final parameters, and at the end whether its
// state still hangs together.
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "AudioRun.h"
#include "Checks.h"
#include "CrashNote.h"
#include "window/HostWindow.h"

namespace vodrin::validate {

using window::HostWindow;

namespace {

// Passed to the sink, to the instance requests and to context.random(), so one name ties the
// results and the random stream together.
const char* kTest = "threads.three-threads";
// Caps the indexes that are touched: a plug-in with 1000 parameters has 0 to 63 changed and read
// back, while one with 10 has 0 to 9.
constexpr VstInt32 kMostParameters = 64;
// 64 << 20 is 67108864 bytes, the largest size saveChunk believes; anything above it counts as no
// chunk.
constexpr VstIntPtr kMostChunkBytes = VstIntPtr(64) << 20;

using Bytes = std::vector<unsigned char>;

// Copies the bytes out at once, because effGetChunk hands back a pointer into memory that the
// plug-in owns and may reuse at the next call. A size of zero or less, a size above the cap or a
// null pointer gives an empty vector, which callers read as "no chunk".
Bytes saveChunk(PluginInstance& plugin) {
    void* data = nullptr;
    const VstIntPtr size = plugin.dispatch(effGetChunk, 0, 0, &data);
    if (size <= 0 || size > kMostChunkBytes || data == nullptr) return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    return Bytes(bytes, bytes + size);
}

// Takes the bytes by value, so a plug-in that writes through the pointer changes only this copy
// and the caller can still compare its own. Index 0 asks for the whole bank; callers count a reply
// of 1 as accepted and any other as refused.
VstIntPtr restoreChunk(PluginInstance& plugin, Bytes bytes) {
    return plugin.dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
}

// One round of racing writers, then the sound compared.
constexpr auto kRound = std::chrono::milliseconds(20);
// A difference above this (about -80 dBFS) is audible.
constexpr double kAudible = 1e-4;

struct Tallies {
    std::atomic<long> blocks{0};
    std::atomic<long> automated{0};
    std::atomic<long> changes{0};
    std::atomic<long> restores{0};
    std::atomic<long> refusedRestores{0};
    long editorCycles = 0;
    long rounds = 0;
    long mismatches = 0;
    double largest = 0.0;
    long firstMismatch = -1;
};

// The second thread: parameters set, read and shown; now and then the
// plug-in's own chunk saved and restored.
void controlThread(PluginInstance& plugin, Random random, const std::atomic<bool>& stop,
                   Tallies& tallies) {
    const VstInt32 count = std::min(plugin.numParams(), kMostParameters);
    const bool chunks = plugin.hasChunks();
    // Far more room than the few characters VST 2.4 allows for a display text, since plug-ins
    // often write longer ones.
    char text[256];
    for (long round = 0; !stop.load(); ++round) {
        if (count > 0) {
            // below(count) picks the index, so the count > 0 test above has to come first: with no
            // parameters there is no index to pick.
            const VstInt32 p = static_cast<VstInt32>(random.below(static_cast<uint32_t>(count)));
            plugin.setParameter(p, random.unit());
            plugin.getParameter(p);
            plugin.dispatch(effGetParamDisplay, p, 0, text);
            tallies.changes.fetch_add(1);
        }
        // Rounds 0, 16, 32 and so on: the first round already restores a chunk, and between two
        // restores come sixteen parameter changes.
        if (chunks && round % 16 == 0) {
            Bytes saved = saveChunk(plugin);
            if (!saved.empty()) {
                if (restoreChunk(plugin, saved) == 1)
                    tallies.restores.fetch_add(1);
                else
                    tallies.refusedRestores.fetch_add(1);
            }
        }
        // With neither parameters nor chunks a round does nothing, and without this pause the loop
        // would spin at full speed until stop is set.
        if (count == 0 && !chunks) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The user-interface thread (this one): editor cycles until `done`.
void editorCycles(PluginInstance& plugin, HostWindow& parent, const std::atomic<bool>& done,
                  Tallies& tallies) {
    do {
        if (plugin.dispatch(effEditOpen, 0, 0, parent.handle()) != 0) {
            for (int i = 0; i < 5; ++i) {
                plugin.dispatch(effEditIdle);
                parent.pump();
            }
            plugin.dispatch(effEditClose);
        }
        parent.pump();
        ++tallies.editorCycles;
    } while (!done.load());
}

// The audio thread: blocks of noise until `stop`, with automation of a
// random parameter before about half of them, as hosts play it back.
RunResult audioThread(PluginInstance& plugin, Random random, const std::atomic<bool>& stop,
                      Tallies& tallies) {
    const VstInt32 count = std::min(plugin.numParams(), kMostParameters);
    RunSetup setup;
    setup.inputs = plugin.numInputs();
    setup.outputs = plugin.numOutputs();
    setup.frames = 256;
    setup.blocks = {64};
    setup.beforeBlock = [&](long) {
        tallies.blocks.fetch_add(1);
        if (count == 0 || !random.chance(50)) return;
        plugin.setParameter(static_cast<VstInt32>(random.below(static_cast<uint32_t>(count))),
                            random.unit());
        tallies.automated.fetch_add(1);
    };
    RunResult heard;
    while (!stop.load()) {
        RunResult part = runAudio(plugin, setup, noise(0.5));
        if (heard.firstProblem.empty() && !part.problems().empty()) heard = part;
    }
    return heard;
}

// What the plug-in sounds like from a cleared processing state, after a run
// that lets any smoothing of its parameters settle.
RunResult soundOf(PluginInstance& plugin) {
    RunSetup setup;
    setup.inputs = plugin.numInputs();
    setup.outputs = plugin.numOutputs();
    setup.frames = 4096;
    setup.blocks = {plugin.blockSize()};
    runAudio(plugin, setup, noise(0.5, 7));
    plugin.suspend();
    plugin.resume();
    return runAudio(plugin, setup, noise(0.5, 3));
}

// Whether the raced instance sounds like a fresh one given its final
// parameters: any interleaving of the writers must end with the sound the
// parameters show.
void compareWithFresh(CheckContext& context, PluginInstance& raced, long round, Tallies& tallies) {
    auto fresh = context.started(kTest, raced.sampleRate(), raced.blockSize());
    if (fresh == nullptr) return;
    const VstInt32 count = std::min(raced.numParams(), kMostParameters);
    for (VstInt32 p = 0; p < count; ++p) fresh->setParameter(p, raced.getParameter(p));
    const double difference = maxDifference(soundOf(raced), soundOf(*fresh));
    if (difference > kAudible) {
        ++tallies.mismatches;
        if (tallies.firstMismatch < 0) tallies.firstMismatch = round;
    }
    if (difference > tallies.largest) tallies.largest = difference;
}

// After the storm: the parameters read back steadily, the chunk is stable and
// restores on a fresh instance to the same bytes, and the audio is sound.
void checkConsistency(CheckContext& context, PluginInstance& plugin, Findings& findings) {
    // Runs after both threads are joined, so a value that still moves between two reads is the
    // plug-in's own doing.
    const VstInt32 count = std::min(plugin.numParams(), kMostParameters);
    for (VstInt32 p = 0; p < count; ++p) {
        const float first = plugin.getParameter(p);
        const float again = plugin.getParameter(p);
        // Written as !(first == again) so that a NaN in the second read is caught too: 0.25
        // followed by NaN compares unequal and is reported.
        if (!std::isfinite(first) || !(first == again))
            findings.add("parameter " + std::to_string(p) + " reads " + describeFloat(first) +
                         ", then " + describeFloat(again));
    }
    if (plugin.hasChunks()) {
        const Bytes saved = saveChunk(plugin);
        if (saved.empty()) {
            findings.add("effGetChunk gave no data afterwards");
        } else if (saveChunk(plugin) != saved) {
            findings.add("two effGetChunk calls afterwards give different bytes");
        } else if (auto fresh = context.started(kTest)) {
            // Reached only when two saves in a row gave the same bytes; without that, a difference
            // after the restore would say nothing about the fresh instance.
            if (restoreChunk(*fresh, saved) != 1)
                findings.add("a fresh instance refused the chunk saved afterwards");
            else if (saveChunk(*fresh) != saved)
                findings.add(
                    "the chunk saved afterwards restores on a fresh instance to different bytes");
        }
    }
    // 4096 frames at the instance's own block size, run on this thread: state damaged during the
    // concurrent part can still show up in the audio.
    RunSetup setup;
    setup.inputs = plugin.numInputs();
    setup.outputs = plugin.numOutputs();
    setup.frames = 4096;
    setup.blocks = {plugin.blockSize()};
    const RunResult heard = runAudio(plugin, setup, noise(0.5));
    if (!heard.problems().empty()) findings.add("processing afterwards: " + heard.problems());
}

}  // namespace

void runThreadChecks(CheckContext& context) {
    context.sink().begin(kTest);
    auto plugin = context.started(kTest, 48000.0, 256);
    if (plugin == nullptr) return;
    PluginInstance* raw = plugin.get();
    std::unique_ptr<HostWindow> parent;
    if (plugin->hasEditor()) {
        parent.reset(new HostWindow(640, 480));
        if (!parent->available()) parent.reset();
    }
    std::unique_ptr<host::WindowScope> follows;
    if (parent != nullptr)
        follows.reset(
            new host::WindowScope(plugin->host(), HostWindow::resizeFromPlugin, parent.get()));

    setCrashNote("while processing with automation, changing parameters and chunks%s",
                 parent != nullptr ? " and cycling the editor" : "");
    Tallies tallies;
    RunResult heard;
    std::atomic<bool> done{false};
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(context.options().strict ? 10 : 2);
    Random audioRandom = context.random("threads.audio");
    Random controlRandom = context.random(kTest);
    // Rounds of both writers racing, each followed by the comparison, while
    // the editor cycles throughout.
    std::thread conductor([&] {
        do {
            std::atomic<bool> stop{false};
            RunResult part;
            std::thread audio([&] { part = audioThread(*raw, audioRandom, stop, tallies); });
            std::thread control(controlThread, std::ref(*raw), controlRandom, std::cref(stop),
                                std::ref(tallies));
            std::this_thread::sleep_for(kRound);
            stop.store(true);
            control.join();
            audio.join();
            // Fresh generators for the next round, so rounds differ.
            audioRandom = Random(audioRandom.next());
            controlRandom = Random(controlRandom.next());
            if (heard.firstProblem.empty() && !part.problems().empty()) heard = part;
            compareWithFresh(context, *raw, tallies.rounds, tallies);
            ++tallies.rounds;
        } while (std::chrono::steady_clock::now() < until);
        done.store(true);
    });
    if (parent != nullptr) {
        editorCycles(*raw, *parent, done, tallies);
    } else {
        while (!done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    conductor.join();
    clearCrashNote();

    Findings findings;
    if (!heard.problems().empty()) findings.add("processing: " + heard.problems());
    if (tallies.refusedRestores.load() > 0)
        findings.add("effSetChunk refused the plug-in's own chunk " +
                     std::to_string(tallies.refusedRestores.load()) + " times while processing");
    if (tallies.mismatches > 0)
        findings.add(std::to_string(tallies.mismatches) + " of " + std::to_string(tallies.rounds) +
                     " rounds (the first: round " + std::to_string(tallies.firstMismatch) +
                     ") ended sounding unlike a fresh instance given the same final parameters "
                     "(largest difference " +
                     describeFloat(tallies.largest) + ")");
    checkConsistency(context, *raw, findings);
    const std::string editor =
        parent != nullptr
            ? std::to_string(tallies.editorCycles) + " editor open/idle/close cycles on a third"
        : plugin->hasEditor() ? "no editor thread (no X display)"
                              : "no editor thread (the plug-in has no editor)";
    const std::string summary =
        std::to_string(tallies.rounds) + " rounds: " + std::to_string(tallies.blocks.load()) +
        " blocks processed with " + std::to_string(tallies.automated.load()) +
        " automated changes on one thread, " + std::to_string(tallies.changes.load()) +
        " parameter changes and " + std::to_string(tallies.restores.load()) +
        " chunk restores on a second, " + editor +
        "; each round sounds like a fresh instance given its final parameters; state "
        "consistent afterwards";
    // A run that could not start its editor thread checked two threads, not
    // three: it says so instead of passing.
    if (findings.empty() && parent == nullptr && plugin->hasEditor())
        context.sink().info(kTest, summary + "; the three-thread case was not run");
    else
        findings.reportTo(context.sink(), kTest, summary);
}

}  // namespace vodrin::validate
