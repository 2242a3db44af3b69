// SPDX-License-Identifier: ISC
// The host side of the plug-in's callback, shared by every subcommand, the
// validator and the tests. Each instance owns a HostContext; the static
// callback finds it in a lock-free table keyed by the effect record (nothing
// the plug-in can overwrite), or, while the entry point is still running and
// the record is not yet known, through the context being created on this
// thread.
//
// The callback takes no lock and allocates nothing: it answers from atomics,
// counts what the validator judges and keeps calls in a preallocated log. Its
// answers are fault-tolerant: null or short buffers, unknown opcodes and
// impossible indices are counted and answered 0, never trusted.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "HostCallLog.h"
#include "VstAbi.h"

namespace vodrin::host {

// How a host differs from another: its name, its version answer and how much
// it keeps. Set before the entry point runs.
struct HostPolicy {
    const char* product = "vodrin-render";  // audioMasterGetProductString
    VstIntPtr version = kVstVersion;        // audioMasterVersion; tests play older hosts
    size_t logCapacity = 4096;              // calls kept for allCalls()/editCalls()
    // Runs inside the callback after the call is recorded (tests only: it may
    // allocate, so the validator leaves it empty).
    std::function<void(const HostCall&)> observer;
};

// What the plug-in asked of the host that a check judges, counted from any thread.
struct HostRecord {
    std::atomic<int> automateBadIndex{0};  // a parameter index outside the record's count
    std::atomic<int> automateBadValue{0};  // a value outside 0..1
    std::atomic<int> beginEdit{0};
    std::atomic<int> endEdit{0};
    std::atomic<int> unknownOpcode{0};
    std::atomic<int> lastUnknownOpcode{0};
};

// Resizes the window an editor lives in (audioMasterSizeWindow); true when done.
using WindowResizer = bool (*)(void* window, int width, int height);

// What audioMasterGetCurrentProcessLevel answers when the host sets no level:
// realtime on a thread inside an AudioThreadScope, user otherwise.
class AudioThreadScope {
public:
    AudioThreadScope();
    ~AudioThreadScope();
    AudioThreadScope(const AudioThreadScope&) = delete;
    AudioThreadScope& operator=(const AudioThreadScope&) = delete;
    static bool active();
};

class HostContext {
public:
    explicit HostContext(HostPolicy policy = {});
    HostContext(const HostContext&) = delete;
    HostContext& operator=(const HostContext&) = delete;

    // What the host answers to audioMasterGetSampleRate / GetBlockSize.
    void setProcessing(double sampleRate, VstInt32 blockSize);
    double sampleRate() const;
    VstInt32 blockSize() const;
    // A fixed answer to audioMasterGetCurrentProcessLevel (4 offline); a
    // negative level answers by thread (see AudioThreadScope).
    void setProcessLevel(VstInt32 level);
    // The window an open editor lives in; null when none is open.
    void setWindow(WindowResizer resizer, void* window);

    // audioMasterAutomate, BeginEdit and EndEdit calls, in arrival order.
    std::vector<HostCall> editCalls() const;
    // Every opcode received, including the ones answered with 0.
    std::vector<HostCall> allCalls() const;
    void clearCalls();
    HostRecord& record() { return record_; }
    const HostPolicy& policy() const { return policy_; }

    // Answers one callback and records it. Safe from any thread.
    VstIntPtr handle(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                     float opt);

private:
    VstIntPtr answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                     float opt);

    HostPolicy policy_;
    std::atomic<double> sampleRate_{44100.0};
    std::atomic<VstInt32> blockSize_{1024};
    std::atomic<VstInt32> processLevel_{-1};
    std::atomic<WindowResizer> resizer_{nullptr};
    std::atomic<void*> window_{nullptr};
    HostCallLog log_;
    HostRecord record_;
};

// While alive, audioMasterSizeWindow resizes `window`; the editor's window
// must outlive it.
class WindowScope {
public:
    WindowScope(HostContext& context, WindowResizer resizer, void* window) : context_(context) {
        context_.setWindow(resizer, window);
    }
    ~WindowScope() { context_.setWindow(nullptr, nullptr); }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

private:
    HostContext& context_;
};

// While alive, callbacks on this thread that arrive before the effect record is
// known (from inside the entry point) go to `context`.
class PendingContextScope {
public:
    explicit PendingContextScope(HostContext* context);
    ~PendingContextScope();
    PendingContextScope(const PendingContextScope&) = delete;
    PendingContextScope& operator=(const PendingContextScope&) = delete;

private:
    HostContext* previous_;
};

// Ties a record to its context for the callback; false when the table is full
// (the plug-in is then answered as an unknown record). Lock-free.
bool registerEffect(AEffect* effect, HostContext* context);
void unregisterEffect(AEffect* effect);

// The audioMasterCallback handed to the plug-in's entry point.
extern "C" VstIntPtr vodrinHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void* ptr, float opt);

// Name of the host opcode for messages, or "opcode N".
std::string hostOpcodeName(VstInt32 opcode);

}  // namespace vodrin::host
