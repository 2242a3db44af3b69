// The host side of the plug-in's callback. Each instance owns a HostContext;
// the static callback finds it through AEffect::resvd1 (reserved for the
// host), or, while the entry point is still running and the record is not yet
// known, through the context of the instance being created on this thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "VstAbi.h"

namespace vodrin::host {

// One callback from the plug-in that a test may want to check.
struct HostCall {
  VstInt32 opcode = 0;
  VstInt32 index = 0;
  VstIntPtr value = 0;
  float opt = 0.0f;
};

class HostContext {
 public:
  // What the host answers to audioMasterGetSampleRate / GetBlockSize.
  void setProcessing(double sampleRate, VstInt32 blockSize);
  double sampleRate() const;
  VstInt32 blockSize() const;
  // What audioMasterGetCurrentProcessLevel answers: 0 unknown, 4 offline.
  void setProcessLevel(VstInt32 level);

  // audioMasterAutomate, BeginEdit and EndEdit calls, in arrival order.
  std::vector<HostCall> editCalls() const;
  // Every opcode received, including the ones answered with 0.
  std::vector<HostCall> allCalls() const;
  void clearCalls();

  // Answers one callback and records it. Safe from any thread.
  VstIntPtr handle(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt);

 private:
  mutable std::mutex mutex_;
  double sampleRate_ = 44100.0;
  VstInt32 blockSize_ = 1024;
  VstInt32 processLevel_ = 0;
  std::vector<HostCall> calls_;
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

// The audioMasterCallback handed to the plug-in's entry point.
extern "C" VstIntPtr vodrinHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void* ptr, float opt);

// Name of the host opcode for messages, or "opcode N".
std::string hostOpcodeName(VstInt32 opcode);

}  // namespace vodrin::host
