// A minimal VST 2.4 host for tests: loads a built module with dlopen, creates
// instances through VSTPluginMain and records every call the plug-in makes
// back to the host.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "VstAbi.h"

struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};

class VstModule {
public:
    explicit VstModule(const std::string& path);
    ~VstModule();
    VstModule(const VstModule&) = delete;
    VstModule& operator=(const VstModule&) = delete;

    bool loaded() const { return handle != nullptr; }
    void* symbol(const char* name) const;
    VstPluginMainProc entry() const;

private:
    void* handle = nullptr;
};

class TestHost {
public:
    // The host's answer to audioMasterVersion.
    VstIntPtr version = 2400;
    std::vector<HostCall> calls;
    // Runs inside the host callback after the call is recorded.
    std::function<void(const HostCall&)> onCall;

    // Creates an instance; null when the module refuses.
    AEffect* create(VstPluginMainProc entry);
    size_t count(VstInt32 opcode) const;

    static VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                              void* ptr, float opt);
};

// One plug-in instance, closed on destruction.
class Instance {
public:
    Instance(TestHost& host, VstPluginMainProc entry) : effect(host.create(entry)) {}
    ~Instance() { close(); }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);
    void close();

    // A text request into a buffer of limit + 1 bytes with guard bytes behind
    // it; fails the test when the plug-in writes past limit + 1 bytes.
    std::string text(VstInt32 opcode, VstInt32 index, size_t limit, VstIntPtr* answer = nullptr);
    std::vector<uint8_t> chunk(VstInt32 index = 0);
    VstIntPtr setChunk(const std::vector<uint8_t>& data, VstInt32 index = 0);
    float get(VstInt32 index) { return effect->getParameter(effect, index); }
    void set(VstInt32 index, float value) { effect->setParameter(effect, index, value); }
    // Suspends, then resumes: the order hosts use around every set-up change.
    void restart();

    AEffect* effect;
};

// Channel buffers of one block, prefilled with a sentinel so that untouched
// outputs can be told from written ones.
template <typename Sample>
struct Block {
    static constexpr Sample SENTINEL = static_cast<Sample>(-7.25);
    Block(int channels, int frames)
        : in(channels, std::vector<Sample>(frames, Sample(0))),
          out(channels, std::vector<Sample>(frames, SENTINEL)) {
        for (auto& c : in) inPointers.push_back(c.data());
        for (auto& c : out) outPointers.push_back(c.data());
    }
    bool outputUntouched() const {
        for (const auto& c : out)
            for (Sample s : c)
                if (s != SENTINEL) return false;
        return true;
    }
    std::vector<std::vector<Sample>> in, out;
    std::vector<Sample*> inPointers, outPointers;
};

void process(AEffect* effect, Block<float>& block, VstInt32 frames);
void process(AEffect* effect, Block<double>& block, VstInt32 frames);
