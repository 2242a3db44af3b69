#include "HostCallback.h"

#include <cstring>

namespace vodrin::host {

namespace {

// Set while an entry point runs, before the record exists to carry the context.
thread_local HostContext* pendingContext = nullptr;

// Beyond this many recorded calls new ones are answered but not kept, so a
// plug-in that automates every block cannot exhaust memory on a long render.
constexpr size_t kMaxRecordedCalls = size_t(1) << 20;

constexpr const char* kHostVendor = "vodrin";
constexpr const char* kHostProduct = "vodrin-render";
constexpr VstIntPtr kHostVendorVersion = 1000;

// The plug-in hands a char[65]; write at most 64 characters and the zero.
void copyHostString(void* ptr, const char* text) {
  if (!ptr) return;
  std::strncpy(static_cast<char*>(ptr), text, kVstMaxVendorStrLen);
  static_cast<char*>(ptr)[kVstMaxVendorStrLen] = '\0';
}

// We send effStartProcess/effStopProcess; nothing else is offered (no time
// info, no events, no windows).
bool hostCanDo(const char* what) { return std::strcmp(what, "startStopProcess") == 0; }

HostContext* contextOf(AEffect* effect) {
  if (effect && effect->resvd1) return reinterpret_cast<HostContext*>(effect->resvd1);
  return pendingContext;
}

}  // namespace

void HostContext::setProcessing(double sampleRate, VstInt32 blockSize) {
  std::lock_guard<std::mutex> lock(mutex_);
  sampleRate_ = sampleRate;
  blockSize_ = blockSize;
}

double HostContext::sampleRate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sampleRate_;
}

VstInt32 HostContext::blockSize() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blockSize_;
}

void HostContext::setProcessLevel(VstInt32 level) {
  std::lock_guard<std::mutex> lock(mutex_);
  processLevel_ = level;
}

std::vector<HostCall> HostContext::editCalls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<HostCall> edits;
  for (const HostCall& call : calls_)
    if (call.opcode == audioMasterAutomate || call.opcode == audioMasterBeginEdit ||
        call.opcode == audioMasterEndEdit)
      edits.push_back(call);
  return edits;
}

std::vector<HostCall> HostContext::allCalls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void HostContext::clearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

VstIntPtr HostContext::handle(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (calls_.size() < kMaxRecordedCalls) calls_.push_back(HostCall{opcode, index, value, opt});
  switch (opcode) {
    case audioMasterVersion:
      return kVstVersion;
    case audioMasterIOChanged:  // we re-read counts and latency from the record
    case audioMasterUpdateDisplay:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
      return 1;
    case audioMasterGetSampleRate:
      return static_cast<VstIntPtr>(sampleRate_);
    case audioMasterGetBlockSize:
      return blockSize_;
    case audioMasterGetCurrentProcessLevel:
      return processLevel_;
    case audioMasterGetAutomationState:
      return 1;  // automation off
    case audioMasterGetVendorString:
      copyHostString(ptr, kHostVendor);
      return ptr ? 1 : 0;
    case audioMasterGetProductString:
      copyHostString(ptr, kHostProduct);
      return ptr ? 1 : 0;
    case audioMasterGetVendorVersion:
      return kHostVendorVersion;
    case audioMasterCanDo:
      return ptr && hostCanDo(static_cast<const char*>(ptr)) ? 1 : 0;
    case audioMasterGetLanguage:
      return 1;  // English
    default:
      return 0;  // automate, idle, time info, events, window size, latencies, ...
  }
}

PendingContextScope::PendingContextScope(HostContext* context) : previous_(pendingContext) {
  pendingContext = context;
}

PendingContextScope::~PendingContextScope() { pendingContext = previous_; }

extern "C" VstIntPtr vodrinHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void* ptr, float opt) {
  HostContext* context = contextOf(effect);
  if (context) return context->handle(effect, opcode, index, value, ptr, opt);
  // A callback we cannot place (an unknown record): answer the version only.
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

std::string hostOpcodeName(VstInt32 opcode) {
  switch (opcode) {
    case audioMasterAutomate: return "audioMasterAutomate";
    case audioMasterVersion: return "audioMasterVersion";
    case audioMasterCurrentId: return "audioMasterCurrentId";
    case audioMasterIdle: return "audioMasterIdle";
    case audioMasterGetTime: return "audioMasterGetTime";
    case audioMasterProcessEvents: return "audioMasterProcessEvents";
    case audioMasterIOChanged: return "audioMasterIOChanged";
    case audioMasterSizeWindow: return "audioMasterSizeWindow";
    case audioMasterGetSampleRate: return "audioMasterGetSampleRate";
    case audioMasterGetBlockSize: return "audioMasterGetBlockSize";
    case audioMasterGetInputLatency: return "audioMasterGetInputLatency";
    case audioMasterGetOutputLatency: return "audioMasterGetOutputLatency";
    case audioMasterGetCurrentProcessLevel: return "audioMasterGetCurrentProcessLevel";
    case audioMasterGetAutomationState: return "audioMasterGetAutomationState";
    case audioMasterGetVendorString: return "audioMasterGetVendorString";
    case audioMasterGetProductString: return "audioMasterGetProductString";
    case audioMasterGetVendorVersion: return "audioMasterGetVendorVersion";
    case audioMasterCanDo: return "audioMasterCanDo";
    case audioMasterGetLanguage: return "audioMasterGetLanguage";
    case audioMasterGetDirectory: return "audioMasterGetDirectory";
    case audioMasterUpdateDisplay: return "audioMasterUpdateDisplay";
    case audioMasterBeginEdit: return "audioMasterBeginEdit";
    case audioMasterEndEdit: return "audioMasterEndEdit";
    default: return "opcode " + std::to_string(opcode);
  }
}

}  // namespace vodrin::host
