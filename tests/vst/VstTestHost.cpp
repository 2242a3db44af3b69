#include "VstTestHost.h"

#include <cairo.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {
// The host whose instance is being created; the version query comes before
// the record exists.
thread_local TestHost* creatingHost = nullptr;
}  // namespace

VstModule::VstModule(const std::string& path) {
    // Desktop hosts have cairo loaded for their own windows, and so does this
    // one: otherwise unloading a plug-in unloads cairo with it, and the pools
    // cairo keeps for the life of the process would read as leaks.
    (void)cairo_version();
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) ADD_FAILURE() << "dlopen " << path << ": " << dlerror();
}

VstModule::~VstModule() {
    if (handle != nullptr) dlclose(handle);
}

void* VstModule::symbol(const char* name) const {
    return handle != nullptr ? dlsym(handle, name) : nullptr;
}

VstPluginMainProc VstModule::entry() const {
    return reinterpret_cast<VstPluginMainProc>(symbol("VSTPluginMain"));
}

AEffect* TestHost::create(VstPluginMainProc entry) {
    if (entry == nullptr) return nullptr;
    creatingHost = this;
    AEffect* effect = entry(callback);
    creatingHost = nullptr;
    if (effect != nullptr) effect->user = this;
    return effect;
}

size_t TestHost::count(VstInt32 opcode) const {
    size_t n = 0;
    for (const auto& call : calls) n += call.opcode == opcode ? 1 : 0;
    return n;
}

VstIntPtr TestHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                             void* ptr, float opt) {
    (void)ptr;
    TestHost* host = effect != nullptr && effect->user != nullptr
                         ? static_cast<TestHost*>(effect->user)
                         : creatingHost;
    if (host == nullptr) return 0;
    HostCall call{opcode, index, value, opt};
    host->calls.push_back(call);
    if (host->onCall) host->onCall(call);
    switch (opcode) {
        case audioMasterVersion:
            return host->version;
        case audioMasterBeginEdit:
        case audioMasterEndEdit:
            return 1;
        default:
            return 0;
    }
}

VstIntPtr Instance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void Instance::close() {
    if (effect == nullptr) return;
    EXPECT_EQ(dispatch(effClose), 1);
    effect = nullptr;
}

std::string Instance::text(VstInt32 opcode, VstInt32 index, size_t limit, VstIntPtr* answer) {
    constexpr char GUARD = 0x5A;
    std::vector<char> buffer(limit + 1 + 16, GUARD);
    VstIntPtr result = dispatch(opcode, index, 0, buffer.data());
    if (answer != nullptr) *answer = result;
    for (size_t i = limit + 1; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], GUARD) << "opcode " << opcode << " wrote past " << limit + 1;
    EXPECT_EQ(buffer[limit], 0) << "opcode " << opcode << " left no terminator";
    return std::string(buffer.data(), strnlen(buffer.data(), limit + 1));
}

std::vector<uint8_t> Instance::chunk(VstInt32 index) {
    void* data = nullptr;
    VstIntPtr size = dispatch(effGetChunk, index, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    auto* bytes = static_cast<uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr Instance::setChunk(const std::vector<uint8_t>& data, VstInt32 index) {
    std::vector<uint8_t> copy(data);
    return dispatch(effSetChunk, index, static_cast<VstIntPtr>(copy.size()),
                    copy.empty() ? static_cast<void*>(&copy) : copy.data());
}

void Instance::restart() {
    dispatch(effMainsChanged, 0, 0);
    dispatch(effMainsChanged, 0, 1);
}

void process(AEffect* effect, Block<float>& block, VstInt32 frames) {
    effect->processReplacing(effect, block.inPointers.data(), block.outPointers.data(), frames);
}

void process(AEffect* effect, Block<double>& block, VstInt32 frames) {
    effect->processDoubleReplacing(effect, block.inPointers.data(), block.outPointers.data(),
                                   frames);
}
