// SPDX-License-Identifier: ISC
#include "VstTestHost.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include "HostError.h"

VstModule::VstModule(const std::string& path) {
    // Desktop hosts have cairo loaded for their own windows, and so does this
    // one: otherwise unloading a plug-in unloads cairo with it, and the pools
    // cairo keeps for the life of the process would read as leaks.
    (void)cairo_version();
    std::string error;
    library = vodrin::host::PluginLibrary::load(path, error);
    // A failed load marks the test as failed but does not stop it. The library stays null,
    // symbol() and entry() then return null, and TestHost::instantiate() answers that with null as
    // well.
    if (library == nullptr) ADD_FAILURE() << error;
}

void* VstModule::symbol(const char* name) const {
    return library != nullptr ? library->symbol(name) : nullptr;
}

VstPluginMainProc VstModule::entry() const {
    return reinterpret_cast<VstPluginMainProc>(symbol("VSTPluginMain"));
}

// Removing from the back closes the instances one at a time, newest first, while the call list
// still exists.
TestHost::~TestHost() {
    // Instances close before the host whose list their callbacks fill.
    while (!kept.empty()) kept.pop_back();
}

std::unique_ptr<vodrin::host::PluginInstance> TestHost::instantiate(VstPluginMainProc entry) {
    if (entry == nullptr) return nullptr;
    vodrin::host::HostPolicy policy;
    policy.version = version;
    // The observer holds a pointer to this host, so an instance handed to the caller must be gone
    // before the host is. Each call is stored before onCall runs, so the handler already finds it
    // in the list.
    policy.observer = [this](const HostCall& call) {
        calls.push_back(call);
        if (onCall) onCall(call);
    };
    try {
        return std::make_unique<vodrin::host::PluginInstance>(entry, std::move(policy));
    } catch (const vodrin::host::HostError&) {
        // A plug-in the host library rejects shows up as null, so tests can check for a refusal;
        // other exceptions pass through.
        return nullptr;
    }
}

AEffect* TestHost::create(VstPluginMainProc entry) {
    auto instance = instantiate(entry);
    if (instance == nullptr) return nullptr;
    // The host keeps ownership, so the returned pointer is good only as long as the instance stays
    // in this list.
    kept.push_back(std::move(instance));
    return kept.back()->effect();
}

size_t TestHost::count(VstInt32 opcode) const {
    size_t n = 0;
    for (const auto& call : calls) n += call.opcode == opcode ? 1 : 0;
    return n;
}

// Needs an open instance, because close() sets effect to null.
VstIntPtr Instance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void Instance::close() {
    // A second close does nothing.
    if (plugin == nullptr) return;
    EXPECT_EQ(plugin->close(), 1);
    plugin.reset();
    effect = nullptr;
}

std::string Instance::text(VstInt32 opcode, VstInt32 index, size_t limit, VstIntPtr* answer) {
    constexpr char GUARD = 0x5A;
    // For a limit of 8 this makes 25 bytes: 0 to 8 may be written, and 9 to 24 are guards that
    // reveal an overrun.
    std::vector<char> buffer(limit + 1 + 16, GUARD);
    VstIntPtr result = dispatch(opcode, index, 0, buffer.data());
    if (answer != nullptr) *answer = result;
    for (size_t i = limit + 1; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], GUARD) << "opcode " << opcode << " wrote past " << limit + 1;
    EXPECT_EQ(buffer[limit], 0) << "opcode " << opcode << " left no terminator";
    // The bounded length keeps the result out of the guard bytes even when no zero was written.
    return std::string(buffer.data(), strnlen(buffer.data(), limit + 1));
}

std::vector<uint8_t> Instance::chunk(VstInt32 index) {
    void* data = nullptr;
    VstIntPtr size = dispatch(effGetChunk, index, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    auto* bytes = static_cast<uint8_t*>(data);
    // The bytes belong to the plug-in, so they are copied and stay valid whatever it does with its
    // buffer later.
    return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr Instance::setChunk(const std::vector<uint8_t>& data, VstInt32 index) {
    std::vector<uint8_t> copy(data);
    // An empty vector may have a null data pointer, so its own address is passed to give a
    // non-null pointer with size 0.
    return dispatch(effSetChunk, index, static_cast<VstIntPtr>(copy.size()),
                    copy.empty() ? static_cast<void*>(&copy) : copy.data());
}

// Switches off, then on, so the effect ends up running whatever its state was before.
void Instance::restart() {
    dispatch(effMainsChanged, 0, 0);
    dispatch(effMainsChanged, 0, 1);
}

void process(AEffect* effect, Block<float>& block, VstInt32 frames) {
    effect->processReplacing(effect, block.inPointers.data(), block.outPointers.data(), frames);
}

// Calls the double entry directly, so the effect must provide one.
void process(AEffect* effect, Block<double>& block, VstInt32 frames) {
    effect->processDoubleReplacing(effect, block.inPointers.data(), block.outPointers.data(),
                                   frames);
}
