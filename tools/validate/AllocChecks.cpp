// SPDX-License-Identifier: ISC
// Heap calls and mutex locks on the audio thread, counted by the preloaded
// probe library. When the probe is not loaded, this group re-executes the
// validator with LD_PRELOAD set and runs itself there, reporting through the
// same pipe.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "AllocProbeLink.h"
#include "Checks.h"
#include "Progress.h"
#include "Sandbox.h"

namespace vodrin::validate {

namespace {

// Decides whether the count can be taken in this process, and otherwise replaces the process with
// one where it can. runAllocChecks makes that choice, reexecWithProbe rebuilds the command line
// and environment, and measure drives the plug-in and judges the counts. The outcomes are reported
// under this one name, whichever process reaches them.
const char* kTest = "alloc.audio-thread";

// Marks the thread for the probe only while the plug-in itself runs.
struct Counted {
    // Tied to a scope, so the mark is removed however the block is left.
    Counted() { allocProbeMarkAudioThread(true); }
    ~Counted() { allocProbeMarkAudioThread(false); }
};

// The kernel ends each argument with a zero byte. Empty arguments survive: "a", "" and "b" come
// back as three entries. A file that cannot be read gives an empty list.
std::vector<std::string> ownCommandLine() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

// The command line without the user's --only: the child is told to run this
// group alone, and --only may be given once.
std::vector<std::string> withoutOnly(const std::vector<std::string>& args) {
    std::vector<std::string> kept;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            kept.insert(kept.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        // Steps over the value as well, so "--only" and the word after it both go. The form with
        // an equals sign is a single argument and is handled below.
        if (args[i] == "--only") {
            ++i;
            continue;
        }
        if (args[i].rfind("--only=", 0) == 0) continue;
        kept.push_back(args[i]);
    }
    return kept;
}

// On success this does not return: execv puts the new program in place of this one, so the
// arguments, LD_PRELOAD and the descriptor flag must all be ready before it.
void reexecWithProbe(CheckContext& context, const std::string& library) {
    std::vector<std::string> args = withoutOnly(ownCommandLine());
    if (args.empty()) {
        context.sink().skip(kTest, "cannot read the command line to re-run with the probe");
        return;
    }
    args.push_back("--only");
    args.push_back("alloc");
    // Descriptor numbers survive execv, so the new process can write its results to the same pipe.
    // The option also tells it that it is the second run.
    args.push_back("--report-fd");
    args.push_back(std::to_string(context.sink().fd()));
    if (progressFd() >= 0) {  // the watchdog keeps seeing the plug-in's progress
        args.push_back("--progress-fd");
        args.push_back(std::to_string(progressFd()));
    }
    // These point into the strings of args, which must not change from here on; the null ends the
    // list for execv.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    // A preload that was already set is kept behind the probe, separated by a colon.
    const char* existing = std::getenv("LD_PRELOAD");
    std::string preload =
        library + (existing != nullptr && *existing != 0 ? std::string(":") + existing : "");
    setenv("LD_PRELOAD", preload.c_str(), 1);
    // With close-on-exec left set, the pipe would be gone once the new program starts.
    int flags = fcntl(context.sink().fd(), F_GETFD);
    if (flags >= 0) fcntl(context.sink().fd(), F_SETFD, flags & ~FD_CLOEXEC);
    execv("/proc/self/exe", argv.data());
    // Reached only when execv failed.
    context.sink().skip(kTest, "cannot re-run the validator with the probe preloaded");
}

std::string countsText(const VodrinAllocCounts& c) {
    return std::to_string(c.mallocs) + " malloc, " + std::to_string(c.callocs) + " calloc, " +
           std::to_string(c.reallocs) + " realloc, " + std::to_string(c.frees) + " free, " +
           std::to_string(c.mutexLocks) + " mutex locks";
}

uint64_t total(const VodrinAllocCounts& c) {
    return c.mallocs + c.callocs + c.reallocs + c.frees + c.mutexLocks;
}

// One buffer per channel, with the pointer arrays that the process calls take. The inputs hold a
// constant 0.25. The pointers refer to the storage of in and out, which must not be resized; the
// closing null leaves a valid array even with no channels.
template <typename T>
struct Block {
    std::vector<std::vector<T>> in, out;
    std::vector<T*> inPointers, outPointers;
    Block(int inputs, int outputs, int frames)
        : in(static_cast<size_t>(inputs), std::vector<T>(static_cast<size_t>(frames), T(0.25))),
          out(static_cast<size_t>(outputs), std::vector<T>(static_cast<size_t>(frames))) {
        for (auto& c : in) inPointers.push_back(c.data());
        for (auto& c : out) outPointers.push_back(c.data());
        inPointers.push_back(nullptr);
        outPointers.push_back(nullptr);
    }
};

void measure(CheckContext& context) {
    context.sink().begin(kTest);
    auto plugin = context.started(kTest, 44100.0, 512);
    if (plugin == nullptr) return;
    AEffect* e = plugin->effect();
    Block<float> single(e->numInputs, e->numOutputs, 512);
    Block<double> twice(e->numInputs, e->numOutputs, 512);
    Random random = context.random(kTest);
    std::vector<float> values;
    // Drawn beforehand, so that making random numbers adds nothing to the counts.
    for (int i = 0; i < 4096; ++i) values.push_back(random.unit());
    const int blocks = context.options().strict ? 2000 : 400;
    AudioThreadScope audio;

    // The first block is counted apart, so that work a plug-in does only once is not mixed into
    // the steady figures.
    allocProbeReset();
    {
        Counted counted;
        e->processReplacing(e, single.inPointers.data(), single.outPointers.data(), 512);
    }
    VodrinAllocCounts firstBlock = allocProbeRead();

    // Float blocks, then (when offered) double blocks after the host announces
    // the change of precision; only the plug-in's own calls are counted.
    VodrinAllocCounts steady{};
    size_t next = 0;
    for (int half = 0; half < 2; ++half) {
        // Without double support the second half runs in float again, so the number of blocks
        // stays the same.
        const bool useDouble = half == 1 && plugin->hasDouble();
        // Made before the reset and outside Counted, so what the plug-in allocates on a change of
        // precision is not held against it.
        if (half == 1) plugin->announcePrecision(useDouble);
        allocProbeReset();
        for (int b = half * blocks / 2; b < (half + 1) * blocks / 2; ++b) {
            Counted counted;
            // Every fourth block changes one parameter, in turn: with 3 parameters, block 8 sets
            // number 2 and block 12 number 0.
            if (e->numParams > 0 && b % 4 == 0) {
                // Automation playback reaches the plug-in on the audio thread.
                VstInt32 p = static_cast<VstInt32>(static_cast<size_t>(b / 4) %
                                                   static_cast<size_t>(e->numParams));
                e->setParameter(e, p, values[next++ % values.size()]);
            }
            if (useDouble)
                e->processDoubleReplacing(e, twice.inPointers.data(), twice.outPointers.data(),
                                          512);
            else
                e->processReplacing(e, single.inPointers.data(), single.outPointers.data(), 512);
            host::markProgress();
        }
        VodrinAllocCounts part = allocProbeRead();
        steady.mallocs += part.mallocs;
        steady.callocs += part.callocs;
        steady.reallocs += part.reallocs;
        steady.frees += part.frees;
        steady.mutexLocks += part.mutexLocks;
    }

    std::string text =
        countsText(steady) + " in " + std::to_string(blocks) + " blocks with automation";
    if (total(firstBlock) > 0) text += "; the first block made " + countsText(firstBlock);
    // Passing takes zero in the first block too. Otherwise the counts are a failure only if
    // noAlloc is set, and information if not.
    if (total(steady) == 0 && total(firstBlock) == 0)
        context.sink().pass(kTest, "no heap calls or locks in " + std::to_string(blocks + 1) +
                                       " blocks with automation");
    else if (context.options().noAlloc)
        context.sink().fail(kTest, text);
    else
        context.sink().info(kTest, text);
}

}  // namespace

void runAllocChecks(CheckContext& context) {
    if (sanitizerOwnsMalloc()) {
        context.sink().skip(kTest, "this validator is built with a sanitizer that owns malloc");
        return;
    }
    if (allocProbeLoaded()) {
        measure(context);
        return;
    }
    // Stops the second run from starting a third: had the preload failed there, the validator
    // would re-execute itself without end.
    if (context.options().reportFd >= 0) {
        context.sink().skip(kTest, "the probe library did not load");
        return;
    }
    std::string library = findAllocProbeLibrary();
    if (library.empty()) {
        context.sink().skip(kTest, "vodrin-alloc-probe.so not found next to the validator");
        return;
    }
    reexecWithProbe(context, library);
}

}  // namespace vodrin::validate
