// SPDX-License-Identifier: ISC
// Threads and the audio thread's heap calls for plug-ins of any format.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "AllocProbeLink.h"
#include "Checks.h"
#include "HostedAudio.h"
#include "Progress.h"

namespace vodrin::validate {

namespace {

std::string countsText(const VodrinAllocCounts& c) {
    return std::to_string(c.mallocs) + " malloc, " + std::to_string(c.callocs) + " calloc, " +
           std::to_string(c.reallocs) + " realloc, " + std::to_string(c.frees) + " free, " +
           std::to_string(c.mutexLocks) + " mutex locks";
}

// Mutex locks weigh as much as heap calls, so a block that allocates nothing but locks once has a
// total of 1 and is not reported as free of both.
uint64_t total(const VodrinAllocCounts& c) {
    return c.mallocs + c.callocs + c.reallocs + c.frees + c.mutexLocks;
}

}  // namespace

// Counts in two stretches, the first block alone and then the steady run, so that one-time work on
// the first call can be told from work that recurs. Counts above zero fail only under the noAlloc
// option; otherwise they are given as information.
void measureHostedAllocations(CheckContext& context) {
    const std::string test = "alloc.audio-thread";
    context.sink().begin(test);
    auto plugin = context.hostedPrepared(test, 44100.0, 512);
    if (plugin == nullptr) return;
    // Buffers, input signal and random source are all made before the thread is marked, which
    // keeps their own allocations out of the counts.
    host::ChannelBuffers<float> in(plugin->inputCount(), 512), out(plugin->outputCount(), 512);
    for (int c = 0; c < in.channels(); ++c)
        for (int i = 0; i < 512; ++i) in.channel(c)[i] = 0.25f;
    Random random = context.random(test);
    const int blocks = context.options().strict ? 2000 : 400;
    const int count = plugin->parameterCount();
    AudioThreadScope audio;
    VodrinAllocCounts first{}, steady{};
    try {
        // The order matters: clear the counters, mark, process, unmark, and only then read, so
        // that the window holds the process call and nothing of this function's own work.
        allocProbeReset();
        allocProbeMarkAudioThread(true);
        plugin->process(in, out, 512);
        allocProbeMarkAudioThread(false);
        first = allocProbeRead();
        // Clearing again keeps the first block out of the steady figures.
        allocProbeReset();
        // A parameter moves on every fourth block, so 400 blocks bring 100 changes and 2000 bring
        // 500. The test of count keeps random.below() from being asked for a number below zero
        // parameters.
        for (int b = 0; b < blocks; ++b) {
            // Automation reaches the plug-in with the block (VST3 parameter
            // changes, LV2 control ports); only the process call is counted.
            if (count > 0 && b % 4 == 0)
                plugin->setParameter(static_cast<int>(random.below(static_cast<uint32_t>(count))),
                                     random.unit());
            allocProbeMarkAudioThread(true);
            plugin->process(in, out, 512);
            allocProbeMarkAudioThread(false);
            host::markProgress();
        }
        steady = allocProbeRead();
    } catch (const std::exception& e) {
        // process() may throw while the mark is set; it is lifted here before the failure is
        // reported.
        allocProbeMarkAudioThread(false);
        context.sink().fail(test, e.what());
        return;
    }
    std::string text =
        countsText(steady) + " in " + std::to_string(blocks) + " blocks with automation";
    if (total(first) > 0) text += "; the first block made " + countsText(first);
    if (total(steady) == 0 && total(first) == 0)
        context.sink().pass(test, "no heap calls or locks in " + std::to_string(blocks + 1) +
                                      " blocks with automation");
    else if (context.options().noAlloc)
        context.sink().fail(test, text);
    else
        context.sink().info(test, text);
}

// Processes audio on one thread while a second reads parameter values and texts, for a fixed time.
// The outcome is a failure or information, never a pass, since only two of the three threads named
// in the test exist.
void runHostedThreadChecks(CheckContext& context) {
    const std::string test = "threads.three-threads";
    context.sink().begin(test);
    auto plugin = context.hostedPrepared(test, 44100.0, 256);
    if (plugin == nullptr) return;
    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0}, reads{0};
    // Written by the audio thread alone and read here only after the join, so it needs no lock. It
    // keeps the first run that went wrong; later ones do not replace it.
    HostedRun trouble;
    std::thread audio([&] {
        AudioThreadScope scope;
        while (!stop.load()) {
            HostedRun part = runHosted(*plugin, noise(0.5), 256, {256});
            if (trouble.ok() && !part.ok()) trouble = part;
            blocks.fetch_add(1);
        }
    });
    // The host's main thread reads what a generic editor shows, as hosts
    // do while the audio thread runs.
    std::thread control([&] {
        while (!stop.load()) {
            // stop is tested for each parameter too, so a plug-in with thousands of them does not
            // hold up the end of the test.
            for (int i = 0; i < plugin->parameterCount() && !stop.load(); ++i) {
                plugin->parameter(i);
                plugin->parameterDisplay(i);
                reads.fetch_add(1);
            }
            // Without parameters the inner loop does nothing, and yielding keeps this thread from
            // spinning at full speed.
            if (plugin->parameterCount() == 0) std::this_thread::yield();
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(context.options().strict ? 10 : 2));
    stop.store(true);
    // Both threads use the plug-in and these locals by reference, so they must be joined before
    // the results are read or anything goes out of scope.
    control.join();
    audio.join();
    const std::string summary = std::to_string(blocks.load()) + " blocks on one thread, " +
                                std::to_string(reads.load()) + " value and text reads on a second";
    if (!trouble.ok())
        context.sink().fail(test, summary + ": " + trouble.problems());
    else
        context.sink().info(test, summary + "; no editor thread beside them (this format's editor "
                                            "is not driven from a third thread): two threads, "
                                            "not three");
}

}  // namespace vodrin::validate
