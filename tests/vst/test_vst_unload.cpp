// SPDX-License-Identifier: ISC
// A host that scans or reloads plug-ins: the module is loaded, one instance
// made and closed, and the module unloaded, again and again. This host has
// no graphics libraries of its own (it must not link cairo), so whatever the
// module's libraries keep for the life of the process has to survive the
// unload for reuse; otherwise every cycle loses it and the heap grows.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <string>

#include "VstAbi.h"

extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

size_t heapInUse() {
    // A sanitizer's allocator is not glibc's; ask the one in use.
    if (__sanitizer_get_current_allocated_bytes != nullptr)
        return __sanitizer_get_current_allocated_bytes();
    return mallinfo2().uordblks;
}

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// One load, instance and unload; false when the module cannot be used.
bool cycle(const std::string& path) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return false;
    auto entry = reinterpret_cast<VstPluginMainProc>(dlsym(module, "VSTPluginMain"));
    AEffect* effect = entry != nullptr ? entry(host) : nullptr;
    if (effect != nullptr) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    dlclose(module);
    return effect != nullptr;
}

TEST(VstUnload, RepeatedLoadAndUnloadDoesNotGrowTheHeap) {
    ASSERT_EQ(dlopen("libcairo.so.2", RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "this host must not have cairo loaded";
    // The first cycles fill the libraries' pools and caches.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(cycle(VODRIN_FILTER_MODULE));
    const size_t before = heapInUse();
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(cycle(VODRIN_FILTER_MODULE));
    const size_t after = heapInUse();
    // Each cycle used to lose some 17 KB; allow a little allocator noise.
    EXPECT_LT(after, before + 4096) << "grew by " << (after - before) << " bytes in 16 cycles";
}

}  // namespace
