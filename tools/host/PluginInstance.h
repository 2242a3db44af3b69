// SPDX-License-Identifier: ISC
// One plug-in instance driven the way a host drives it, for every subcommand,
// the validator and the tests. The constructor calls the entry point with our
// callback and checks the record; the caller then calls open() and prepare()
// (or start()); process* may follow. close() (or the destructor) suspends and
// sends effClose; the library is released after that.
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
    explicit PluginInstance(std::shared_ptr<const PluginLibrary> library, HostPolicy policy = {});
    // An entry point the caller keeps loaded (tests link or dlopen it themselves);
    // library() must not be asked of such an instance.
    PluginInstance(VstPluginMainProc entry, HostPolicy policy);
    // Convenience: PluginLibrary::open(path), then the constructor above.
    static std::unique_ptr<PluginInstance> load(const std::string& path);
    // The constructor without throwing: null, with `error` set, on failure.
    static std::unique_ptr<PluginInstance> create(std::shared_ptr<const PluginLibrary> library,
                                                  const HostPolicy& policy, std::string& error);
    ~PluginInstance();

    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    AEffect* effect() const { return effect_; }
    HostContext& host() { return host_; }
    HostRecord& record() { return host_.record(); }
    const PluginLibrary& library() const { return *library_; }

    // The raw dispatcher; no-op answering 0 after close().
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);

    // Life cycle in host order. resume() and suspend() send what they say even
    // when repeated (some hosts do, and the validator plays them).
    void open();                                          // effOpen; once
    void prepare(double sampleRate, VstInt32 blockSize);  // checked configure(), then resumed
    void configure(double sampleRate,
                   VstInt32 blockSize);                 // rate, block; suspended around if resumed
    void start(double sampleRate, VstInt32 blockSize);  // open(), configure(), resume()
    void resume();                                      // effMainsChanged(1), effStartProcess
    void suspend();                                     // effStopProcess, effMainsChanged(0)
    bool isResumed() const { return resumed_; }
    // Suspends if resumed, sends effClose and answers its answer; 0 when already closed.
    VstIntPtr close();
    bool isClosed() const { return effect_ == nullptr; }
    double sampleRate() const { return host_.sampleRate(); }
    VstInt32 blockSize() const { return host_.blockSize(); }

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
    bool hasDouble() const;  // the flag and the function
    bool hasEditor() const { return hasFlag(effFlagsHasEditor); }
    bool hasChunks() const { return hasFlag(effFlagsProgramChunks); }
    bool isGenerator();  // a synth or generator: no audio input to follow

    // Parameters; an index out of range reads as empty/0 and sets nothing.
    std::string parameterName(VstInt32 index);
    std::string parameterLabel(VstInt32 index);
    std::string parameterDisplay(VstInt32 index);
    bool canBeAutomated(VstInt32 index);
    bool parameterProperties(VstInt32 index, VstParameterProperties& out);
    ParameterInfo parameterInfo(VstInt32 index);
    float getParameter(VstInt32 index);
    void setParameter(VstInt32 index, float value);
    // Any index, passed on unchecked, as a careless host would (for the validator).
    float uncheckedGetParameter(VstInt32 index);
    void uncheckedSetParameter(VstInt32 index, float value);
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
    // Announces the precision of the coming process calls when it changes,
    // suspended around as hosts do; single precision is assumed at first.
    void announcePrecision(bool doublePrecision);

    // Process one block. Buffers must have at least numInputs()/numOutputs()
    // channels and `frames` frames; throws HostError otherwise or when the
    // plug-in lacks the processing function.
    void processFloat(ChannelBuffers<float>& in, ChannelBuffers<float>& out, VstInt32 frames);
    void processDouble(ChannelBuffers<double>& in, ChannelBuffers<double>& out, VstInt32 frames);

private:
    void instantiate(VstPluginMainProc entry, const std::string& where);
    std::string readText(VstInt32 opcode, VstInt32 index);

    std::shared_ptr<const PluginLibrary> library_;
    HostContext host_;
    AEffect* effect_ = nullptr;
    bool opened_ = false;
    bool resumed_ = false;
    int announcedPrecision_ = -1;
};

}  // namespace vodrin::host
