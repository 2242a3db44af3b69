// SPDX-License-Identifier: ISC
// The tests' host: a thin fixture on the tools' host library (vodrin_host), so
// the tests drive plug-ins with the same callback, answers and life cycle as
// vodrin-render and its validator. It adds what tests need: every call the
// plug-in makes back to the host in one list per host, a hook run inside the
// callback, an older host version to play, and text requests with guard bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostCallback.h"
#include "PluginInstance.h"
#include "PluginLibrary.h"
#include "VstAbi.h"

using vodrin::host::HostCall;

class VstModule {
public:
    explicit VstModule(const std::string& path);
    VstModule(const VstModule&) = delete;
    VstModule& operator=(const VstModule&) = delete;

    bool loaded() const { return library != nullptr; }
    void* symbol(const char* name) const;
    VstPluginMainProc entry() const;

private:
    std::shared_ptr<vodrin::host::PluginLibrary> library;
};

class TestHost {
public:
    TestHost() = default;
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // The host's answer to audioMasterVersion.
    VstIntPtr version = 2400;
    std::vector<HostCall> calls;
    // Runs inside the host callback after the call is recorded.
    std::function<void(const HostCall&)> onCall;

    // An instance of the library's PluginInstance under this host; null when
    // the module refuses.
    std::unique_ptr<vodrin::host::PluginInstance> instantiate(VstPluginMainProc entry);
    // The same, kept by the host and closed with it; its record or null.
    AEffect* create(VstPluginMainProc entry);
    size_t count(VstInt32 opcode) const;

private:
    std::vector<std::unique_ptr<vodrin::host::PluginInstance>> kept;
};

// One plug-in instance, closed on destruction.
class Instance {
public:
    Instance(TestHost& host, VstPluginMainProc entry)
        : plugin(host.instantiate(entry)), effect(plugin ? plugin->effect() : nullptr) {}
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

    std::unique_ptr<vodrin::host::PluginInstance> plugin;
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
    // Every output channel the block still points at holds silence.
    bool givenOutputsSilent() const {
        for (size_t c = 0; c < out.size(); ++c)
            for (Sample s : out[c])
                if (outPointers[c] != nullptr && s != Sample(0)) return false;
        return true;
    }
    std::vector<std::vector<Sample>> in, out;
    std::vector<Sample*> inPointers, outPointers;
};

void process(AEffect* effect, Block<float>& block, VstInt32 frames);
void process(AEffect* effect, Block<double>& block, VstInt32 frames);
