// One plug-in instance driven the way a host drives it. The constructor calls
// the entry point with our callback and checks the record; the caller then
// calls open() and prepare(); process* may follow. close() (or the destructor)
// suspends and sends effClose; the library is released after that.
//
// The plug-in is untrusted: every text is read into a zeroed 256-byte buffer
// and cut at the first zero or at 255 bytes, chunk sizes and pointers are
// checked, and counts in the record are bounded before anyone sizes buffers
// from them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ChannelBuffers.h"
#include "HostCallback.h"
#include "PluginLibrary.h"
#include "VstAbi.h"

namespace vodrin::host {

// Bounds beyond which the record is taken as nonsense.
constexpr VstInt32 kMaxPluginChannels = 256;
constexpr VstInt32 kMaxPluginParams = 100000;
constexpr VstInt32 kMaxPluginPrograms = 100000;
constexpr size_t kMaxChunkBytes = size_t(256) << 20;

// A parameter's texts and properties as the plug-in reports them.
struct ParameterInfo {
  VstInt32 index = 0;
  std::string name;
  std::string label;
  std::string display;
  float value = 0.0f;
  bool automatable = false;
  bool hasProperties = false;  // effGetParameterProperties answered 1
  VstParameterProperties properties{};
};

class PluginInstance {
 public:
  // Calls the library's entry with vodrinHostCallback. Throws HostError when
  // the entry returns null, the magic is wrong, the dispatcher is missing or
  // the channel/parameter/program counts are out of bounds.
  explicit PluginInstance(std::shared_ptr<PluginLibrary> library);
  // Convenience: PluginLibrary::open(path), then the constructor above.
  static std::unique_ptr<PluginInstance> load(const std::string& path);
  ~PluginInstance();

  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  AEffect* effect() const { return effect_; }
  HostContext& host() { return host_; }
  const PluginLibrary& library() const { return *library_; }

  // The raw dispatcher; no-op answering 0 after close().
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);

  // Life cycle in host order.
  void open();                                    // effOpen
  void prepare(double sampleRate, VstInt32 blockSize);  // suspend, rate, block, resume
  void resume();                                  // effMainsChanged(1), effStartProcess
  void suspend();                                 // effStopProcess, effMainsChanged(0)
  bool isResumed() const { return resumed_; }
  void close();                                   // suspend if needed, effClose; idempotent
  bool isClosed() const { return effect_ == nullptr; }

  // Identity, read through the dispatcher each time.
  std::string effectName();
  std::string vendorString();
  std::string productString();
  VstInt32 vendorVersion();
  VstInt32 category();
  VstInt32 vstVersion();
  std::string programName();
  VstInt32 canDo(const std::string& what);  // 1 yes, -1 no, 0 unknown
  VstInt32 tailSize();

  // Straight from the record (bounded by the constructor).
  VstInt32 uniqueId() const;
  VstInt32 version() const;
  VstInt32 flags() const;
  VstInt32 numInputs() const;
  VstInt32 numOutputs() const;
  VstInt32 numParams() const;
  VstInt32 numPrograms() const;
  VstInt32 initialDelay() const;  // re-read: plug-ins may change it after resume
  bool hasFlag(VstInt32 flag) const { return (flags() & flag) != 0; }

  // Parameters; an index out of range reads as empty/0 and sets nothing.
  std::string parameterName(VstInt32 index);
  std::string parameterLabel(VstInt32 index);
  std::string parameterDisplay(VstInt32 index);
  bool canBeAutomated(VstInt32 index);
  bool parameterProperties(VstInt32 index, VstParameterProperties& out);
  ParameterInfo parameterInfo(VstInt32 index);
  float getParameter(VstInt32 index);
  void setParameter(VstInt32 index, float value);
  // A parameter by name (exact, then ignoring case, then the full label of its
  // properties), or by decimal index; -1 when nothing matches.
  VstInt32 findParameter(const std::string& nameOrIndex);

  // State chunk (program = true: effGetChunk index 1). Throws HostError when
  // the plug-in has no chunks or answers a null pointer, a negative or huge size.
  std::vector<uint8_t> getChunk(bool program = true);
  // Answers the plug-in's 1/0.
  bool setChunk(const std::vector<uint8_t>& data, bool program = true);

  // Precision switch; answers false when the plug-in lacks the flag for double.
  bool setProcessPrecision(bool doublePrecision);

  // Process one block. Buffers must have at least numInputs()/numOutputs()
  // channels and `frames` frames; throws HostError otherwise or when the
  // plug-in lacks the processing function.
  void processFloat(ChannelBuffers<float>& in, ChannelBuffers<float>& out, VstInt32 frames);
  void processDouble(ChannelBuffers<double>& in, ChannelBuffers<double>& out, VstInt32 frames);

 private:
  std::string readText(VstInt32 opcode, VstInt32 index);

  std::shared_ptr<PluginLibrary> library_;
  HostContext host_;
  AEffect* effect_ = nullptr;
  bool opened_ = false;
  bool resumed_ = false;
};

}  // namespace vodrin::host
