// SPDX-License-Identifier: ISC
// A VST 2.4 module that stands in for another: it loads the module named by
// VODRIN_TRACE_TARGET, passes every call through, and on effClose appends one
// line about how the host drove it to the file VODRIN_TRACE_LOG:
//   pid, process calls, blocks whose output was all zero while their input was
//   not ("silent"), blocks longer than the last effSetBlockSize ("over-block"),
//   the longest block, the block size, how many threads processed and
//   dispatched, and every dispatcher opcode that arrived while a process call
//   was running ("overlap-OPCODE=COUNT").
// One traced instance per process at a time. For investigating hosts
// (loop-renders.sh --trace), not a test by itself.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "VstAbi.h"

namespace {

audioMasterCallback hostCallback = nullptr;
AEffect* traced = nullptr;
AEffect standIn;

std::atomic<int> processing{0};
std::atomic<long> processCalls{0};
std::atomic<long> silentBlocks{0};
std::atomic<long> overBlock{0};
std::atomic<long> longestBlock{0};
std::atomic<long> blockSize{0};

std::mutex recordLock;
std::map<VstInt32, long> overlaps;
std::set<pthread_t> processThreads;
std::set<pthread_t> dispatchThreads;

// Appends to a line of limited length; the text is cut at the end.
__attribute__((format(printf, 3, 4))) void append(char* line, size_t& used, const char* format,
                                                  ...) {
    constexpr size_t LIMIT = 4096;
    if (used >= LIMIT) return;
    va_list values;
    va_start(values, format);
    const int written = std::vsnprintf(line + used, LIMIT - used, format, values);
    va_end(values);
    if (written > 0) used += static_cast<size_t>(written);
}

void writeReport() {
    const char* path = std::getenv("VODRIN_TRACE_LOG");
    if (path == nullptr) return;
    char line[4096];
    size_t used = 0;
    std::lock_guard<std::mutex> hold(recordLock);
    append(line, used, "pid %d process %ld silent %ld over-block %ld longest %ld block %ld",
           static_cast<int>(getpid()), processCalls.load(), silentBlocks.load(), overBlock.load(),
           longestBlock.load(), blockSize.load());
    append(line, used, " process-threads %zu dispatch-threads %zu", processThreads.size(),
           dispatchThreads.size());
    for (const auto& [opcode, count] : overlaps)
        append(line, used, " overlap-%d=%ld", static_cast<int>(opcode), count);
    append(line, used, "\n");
    // One write, so that lines of processes that run at once do not mix.
    if (FILE* log = std::fopen(path, "a")) {
        std::fputs(line, log);
        std::fclose(log);
    }
}

VstIntPtr toHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return hostCallback(&standIn, opcode, index, value, ptr, opt);
}

VstIntPtr dispatch(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt) {
    {
        std::lock_guard<std::mutex> hold(recordLock);
        dispatchThreads.insert(pthread_self());
        if (processing.load() > 0) ++overlaps[opcode];
    }
    if (opcode == effSetBlockSize) blockSize = static_cast<long>(value);
    if (opcode == effClose) writeReport();
    const VstIntPtr answer = traced->dispatcher(traced, opcode, index, value, ptr, opt);
    if (opcode != effClose) {
        standIn.initialDelay = traced->initialDelay;
        standIn.flags = traced->flags;
    }
    return answer;
}

template <typename Sample>
bool anySound(Sample** channels, VstInt32 count, VstInt32 frames) {
    if (channels == nullptr) return false;
    for (VstInt32 c = 0; c < count; ++c)
        for (VstInt32 i = 0; channels[c] != nullptr && i < frames; ++i)
            if (channels[c][i] != 0) return true;
    return false;
}

template <typename Sample>
void trace(Sample** inputs, Sample** outputs, VstInt32 frames,
           void (*process)(AEffect*, Sample**, Sample**, VstInt32)) {
    processing.fetch_add(1);
    ++processCalls;
    {
        std::lock_guard<std::mutex> hold(recordLock);
        processThreads.insert(pthread_self());
    }
    if (frames > longestBlock) longestBlock = frames;
    if (blockSize > 0 && frames > blockSize) ++overBlock;
    // A host may hand the same buffers in and out: look at the input first.
    const bool sound = anySound(inputs, traced->numInputs, frames);
    process(traced, inputs, outputs, frames);
    // The filter's first 16 samples are its latency; a block that short may
    // be silent for that reason alone.
    if (sound && frames > 16 && !anySound(outputs, traced->numOutputs, frames)) ++silentBlocks;
    processing.fetch_sub(1);
}

void processFloat(AEffect*, float** in, float** out, VstInt32 frames) {
    trace(in, out, frames, traced->processReplacing);
}
void processDouble(AEffect*, double** in, double** out, VstInt32 frames) {
    trace(in, out, frames, traced->processDoubleReplacing);
}
void setParameter(AEffect*, VstInt32 index, float value) {
    traced->setParameter(traced, index, value);
}
float getParameter(AEffect*, VstInt32 index) {
    return traced->getParameter(traced, index);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
    const char* target = std::getenv("VODRIN_TRACE_TARGET");
    void* module = target != nullptr ? dlopen(target, RTLD_NOW | RTLD_LOCAL) : nullptr;
    auto entry = module != nullptr
                     ? reinterpret_cast<VstPluginMainProc>(dlsym(module, "VSTPluginMain"))
                     : nullptr;
    if (entry == nullptr) return nullptr;
    hostCallback = host;
    traced = entry(toHost);
    if (traced == nullptr) return nullptr;
    standIn = *traced;
    standIn.dispatcher = dispatch;
    standIn.processReplacing = processFloat;
    standIn.processDoubleReplacing = processDouble;
    standIn.setParameter = setParameter;
    standIn.getParameter = getParameter;
    standIn.user = nullptr;
    return &standIn;
}
