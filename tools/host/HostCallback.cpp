// SPDX-License-Identifier: ISC
#include "HostCallback.h"

#include <cstring>
#include <utility>

namespace vodrin::host {

namespace {

// Set while an entry point runs, before the record exists to be looked up.
thread_local HostContext* pendingContext = nullptr;
// One flag per thread, so the process level reported depends on the thread the plug-in calls from.
thread_local bool audioThread = false;

constexpr const char* kHostVendor = "vodrin";
constexpr VstIntPtr kHostVendorVersion = 1000;
constexpr VstInt32 kUserLevel = 1;
constexpr VstInt32 kRealtimeLevel = 2;
// Bounds both sides of a requested window before the height is narrowed to int.
constexpr VstIntPtr kMaxWindowSide = 16384;

// Records by context, read without a lock: slots are claimed with a
// compare-exchange and cleared on close. A scan stops at the highest slot
// ever claimed.
constexpr int kSlots = 1024;
// A null effect marks a free slot; claiming one means swapping in the record's address, after
// which the context is filled in.
struct Slot {
    std::atomic<AEffect*> effect{nullptr};
    std::atomic<HostContext*> context{nullptr};
};
// Global, because the callback receives only the plug-in's record and must find its host context
// from that.
Slot slots[kSlots];
// One past the highest slot claimed. It is never lowered, so scans also pass over freed slots.
std::atomic<int> slotsUsed{0};

// Falls back to the thread's pending context when the record is null or not registered, as happens
// while an entry point is still building it.
HostContext* contextOf(AEffect* effect) {
    if (effect) {
        const int used = slotsUsed.load(std::memory_order_acquire);
        for (int i = 0; i < used; ++i)
            if (slots[i].effect.load(std::memory_order_acquire) == effect)
                return slots[i].context.load();
    }
    return pendingContext;
}

// The plug-in hands a char[65]; write at most 64 characters and the zero.
void copyHostString(void* ptr, const char* text) {
    if (!ptr) return;
    std::strncpy(static_cast<char*>(ptr), text, kVstMaxVendorStrLen);
    // strncpy writes no zero when the text fills the whole length, so the last byte is set
    // explicitly.
    static_cast<char*>(ptr)[kVstMaxVendorStrLen] = '\0';
}

// What every host of ours offers: start/stop calls around processing, idle
// calls to an open editor and a window that follows the editor's size.
bool hostCanDo(const char* what) {
    // The match is exact, including letter case; anything else is answered with no.
    for (const char* yes : {"sizeWindow", "supplyIdle", "startStopProcess"})
        if (std::strcmp(what, yes) == 0) return true;
    return false;
}

// Selects what editCalls() keeps from the log.
bool isEditCall(VstInt32 opcode) {
    return opcode == audioMasterAutomate || opcode == audioMasterBeginEdit ||
           opcode == audioMasterEndEdit;
}

}  // namespace

AudioThreadScope::AudioThreadScope() {
    audioThread = true;
}
AudioThreadScope::~AudioThreadScope() {
    // Cleared outright rather than restored, so scopes on one thread must not be nested.
    audioThread = false;
}
bool AudioThreadScope::active() {
    return audioThread;
}

// Returns false when all slots are taken. The effect must not be null, since null means a free
// slot. Registering a record twice uses two slots; lookups find the first.
bool registerEffect(AEffect* effect, HostContext* context) {
    for (int i = 0; i < kSlots; ++i) {
        // Reset for each slot, because a failed exchange overwrites it with the value found.
        AEffect* expected = nullptr;
        if (slots[i].effect.compare_exchange_strong(expected, effect)) {
            slots[i].context.store(context);
            int used = slotsUsed.load();
            // Raises the mark but never lowers it: if two threads claim slots 3 and 5, it ends at
            // 6 in either order. A failed exchange reloads `used`, and the loop stops once another
            // thread has gone as high.
            while (used < i + 1 && !slotsUsed.compare_exchange_weak(used, i + 1)) {
            }
            return true;
        }
    }
    return false;
}

void unregisterEffect(AEffect* effect) {
    const int used = slotsUsed.load();
    // Goes through every used slot without stopping at a match, so duplicate registrations are
    // cleared too.
    for (int i = 0; i < used; ++i) {
        if (slots[i].effect.load() == effect) {
            // The context goes first, because clearing the effect frees the slot. In the other
            // order, this store could wipe out the context of a thread that had just claimed it.
            slots[i].context.store(nullptr);
            slots[i].effect.store(nullptr);
        }
    }
}

// The log's size is read from policy_, as the parameter has already been moved from. This needs
// policy_ declared before log_, since members are initialised in declaration order.
HostContext::HostContext(HostPolicy policy)
    : policy_(std::move(policy)), log_(policy_.logCapacity) {}

// Two separate stores: a callback running in between can see the new rate with the old block size.
void HostContext::setProcessing(double sampleRate, VstInt32 blockSize) {
    sampleRate_.store(sampleRate);
    blockSize_.store(blockSize);
}

double HostContext::sampleRate() const {
    return sampleRate_.load();
}
VstInt32 HostContext::blockSize() const {
    return blockSize_.load();
}
// Zero or more overrides the level reported to the plug-in; a negative value lets the calling
// thread decide it.
void HostContext::setProcessLevel(VstInt32 level) {
    processLevel_.store(level);
}

void HostContext::setWindow(WindowResizer resizer, void* window) {
    // Taken away first, so a resize request that loads the resizer during the change is refused
    // instead of passing the new window to the old resizer.
    resizer_.store(nullptr);
    window_.store(window);
    resizer_.store(resizer);
}

std::vector<HostCall> HostContext::editCalls() const {
    std::vector<HostCall> edits;
    for (const HostCall& call : log_.calls())
        if (isEditCall(call.opcode)) edits.push_back(call);
    return edits;
}

std::vector<HostCall> HostContext::allCalls() const {
    return log_.calls();
}

// Like the log's own clear(), to be called only while no callback is running.
void HostContext::clearCalls() {
    log_.clear();
}

// Logs the call, answers it and then tells the observer, which therefore finds the log and the
// counters up to date. The observer runs on the thread the plug-in called from, which may be the
// audio thread. `ptr` is not part of the logged call.
VstIntPtr HostContext::handle(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                              void* ptr, float opt) {
    const HostCall call{opcode, index, value, opt};
    log_.add(call);
    const VstIntPtr result = answer(effect, opcode, index, value, ptr, opt);
    if (policy_.observer) policy_.observer(call);
    return result;
}

VstIntPtr HostContext::answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                              void* ptr, float opt) {
    switch (opcode) {
    case audioMasterAutomate:
        // Without a record there is no parameter count to check against. With 4 parameters,
        // indexes 0 to 3 are accepted.
        if (effect && (index < 0 || index >= effect->numParams)) ++record_.automateBadIndex;
        // Written as a negated range so that NaN, which fails every comparison, is counted as bad
        // too.
        if (!(opt >= 0.0f && opt <= 1.0f)) ++record_.automateBadValue;
        return 0;
    case audioMasterVersion:
        return policy_.version;
    case audioMasterCurrentId:
    case audioMasterIdle:
    case audioMasterGetTime:  // no time info, no events
    case audioMasterProcessEvents:
    case audioMasterGetInputLatency:
    case audioMasterGetOutputLatency:
    case audioMasterGetDirectory:
        return 0;
    case audioMasterIOChanged:  // we re-read counts and latency from the record
    case audioMasterUpdateDisplay:
        return 1;
    case audioMasterSizeWindow: {
        // Loaded once, so the null test and the call use the same pointer even if setWindow() runs
        // meanwhile.
        WindowResizer resizer = resizer_.load();
        // Width in index, height in value; sizes no screen has are refused.
        const bool sane =
            index > 0 && index <= kMaxWindowSide && value > 0 && value <= kMaxWindowSide;
        // Evaluated left to right: without a resizer or with a refused size nothing is called and
        // the answer is 0.
        return resizer && sane && resizer(window_.load(), index, static_cast<int>(value)) ? 1 : 0;
    }
    case audioMasterGetSampleRate:
        // The answer is an integer, so a fractional rate loses its fraction.
        return static_cast<VstIntPtr>(sampleRate_.load());
    case audioMasterGetBlockSize:
        return blockSize_.load();
    case audioMasterGetCurrentProcessLevel: {
        const VstInt32 level = processLevel_.load();
        // Zero counts as a level that was set; only a negative one falls through to the thread's
        // flag.
        if (level >= 0) return level;
        return audioThread ? kRealtimeLevel : kUserLevel;
    }
    case audioMasterGetAutomationState:
        return 1;  // automation off
    case audioMasterGetVendorString:
        copyHostString(ptr, kHostVendor);
        return ptr ? 1 : 0;
    case audioMasterGetProductString:
        copyHostString(ptr, policy_.product);
        return ptr ? 1 : 0;
    case audioMasterGetVendorVersion:
        return kHostVendorVersion;
    case audioMasterCanDo:
        // Here `ptr` is the question, a string to read, not a buffer to fill.
        return ptr && hostCanDo(static_cast<const char*>(ptr)) ? 1 : 0;
    case audioMasterGetLanguage:
        return 1;  // English
    case audioMasterBeginEdit:
        ++record_.beginEdit;
        return 1;
    case audioMasterEndEdit:
        ++record_.endEdit;
        return 1;
    default:
        // Opcodes without a case are counted and answered with 0, and the latest one is
        // remembered.
        ++record_.unknownOpcode;
        record_.lastUnknownOpcode.store(opcode);
        return 0;
    }
}

// Keeps the previous context so that nested scopes unwind correctly. The pending context belongs
// to the thread, so a scope must end on the thread that began it.
PendingContextScope::PendingContextScope(HostContext* context) : previous_(pendingContext) {
    pendingContext = context;
}

PendingContextScope::~PendingContextScope() {
    pendingContext = previous_;
}

// Has C linkage because the plug-in calls it through a plain function pointer. It only finds the
// context; the answers come from handle().
extern "C" VstIntPtr vodrinHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void* ptr, float opt) {
    HostContext* context = contextOf(effect);
    if (context) return context->handle(effect, opcode, index, value, ptr, opt);
    // A callback we cannot place (an unknown record): answer the version only.
    return opcode == audioMasterVersion ? kVstVersion : 0;
}
// Covers the same opcodes as answer(), so a case added there needs a name here, or it shows up as
// a bare number.
std::string hostOpcodeName(VstInt32 opcode) {
    switch (opcode) {
    case audioMasterAutomate:
        return "audioMasterAutomate";
    case audioMasterVersion:
        return "audioMasterVersion";
    case audioMasterCurrentId:
        return "audioMasterCurrentId";
    case audioMasterIdle:
        return "audioMasterIdle";
    case audioMasterGetTime:
        return "audioMasterGetTime";
    case audioMasterProcessEvents:
        return "audioMasterProcessEvents";
    case audioMasterIOChanged:
        return "audioMasterIOChanged";
    case audioMasterSizeWindow:
        return "audioMasterSizeWindow";
    case audioMasterGetSampleRate:
        return "audioMasterGetSampleRate";
    case audioMasterGetBlockSize:
        return "audioMasterGetBlockSize";
    case audioMasterGetInputLatency:
        return "audioMasterGetInputLatency";
    case audioMasterGetOutputLatency:
        return "audioMasterGetOutputLatency";
    case audioMasterGetCurrentProcessLevel:
        return "audioMasterGetCurrentProcessLevel";
    case audioMasterGetAutomationState:
        return "audioMasterGetAutomationState";
    case audioMasterGetVendorString:
        return "audioMasterGetVendorString";
    case audioMasterGetProductString:
        return "audioMasterGetProductString";
    case audioMasterGetVendorVersion:
        return "audioMasterGetVendorVersion";
    case audioMasterCanDo:
        return "audioMasterCanDo";
    case audioMasterGetLanguage:
        return "audioMasterGetLanguage";
    case audioMasterGetDirectory:
        return "audioMasterGetDirectory";
    case audioMasterUpdateDisplay:
        return "audioMasterUpdateDisplay";
    case audioMasterBeginEdit:
        return "audioMasterBeginEdit";
    case audioMasterEndEdit:
        return "audioMasterEndEdit";
    default:
        return "opcode " + std::to_string(opcode);
    }
}

}  // namespace vodrin::host
