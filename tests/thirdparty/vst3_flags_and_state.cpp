// SPDX-License-Identifier: ISC
// A reproducer that shares no code with vodrin-render's host: opens a VST3
// bundle with dlopen and our own declarations of the interface only, prints
// every parameter's read-only and automatable flags, and hands the
// component's own state back to it and to its controller, printing the
// answers. Usage: vst3-flags-and-state BUNDLE.vst3
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Vst3.h"
#include "Vst3Text.h"

using namespace vst3;

namespace {

// Loads a bundle's binary, walks the factory's classes and, for each audio component, prints the
// parameter flags and then how its saved state is received. main keeps the order VST3 asks for:
// module entry, factory, create, initialize, use, terminate, release. Stream and Host are the
// objects lent to the plug-in; both are locals of main, so their reference counts are dummies that
// free nothing. State passes through Stream as plain bytes, which main copies into a fresh stream
// for each receiver.
class Stream final : public IBStream {
public:
    std::vector<uint8_t> bytes;
    // The read position, kept within 0 to bytes.size(); read relies on this when it subtracts, and
    // write appends without moving it.
    size_t at = 0;
    tresult queryInterface(TUIDPtr, void** obj) override {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    tresult read(void* buffer, int32 count, int32* done) override {
        // With 10 bytes and at 8, a request for 4 copies 2 and still answers kResultOk; the short
        // count shows in done. A negative count reads nothing.
        const size_t n = std::min(bytes.size() - at, static_cast<size_t>(count < 0 ? 0 : count));
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        if (done) *done = static_cast<int32>(n);
        return kResultOk;
    }
    tresult write(void* buffer, int32 count, int32* done) override {
        const auto* from = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), from, from + (count < 0 ? 0 : count));
        if (done) *done = count;
        return kResultOk;
    }
    tresult seek(int64 pos, int32 mode, int64* result) override {
        const int64 base = mode == kIBSeekSet   ? 0
                           : mode == kIBSeekCur ? int64(at)
                                                : int64(bytes.size());
        // The end itself is a valid position; one past it is refused and at stays put. With 10
        // bytes, -4 from the end gives 6.
        if (base + pos < 0 || base + pos > int64(bytes.size())) return kResultFalse;
        at = static_cast<size_t>(base + pos);
        if (result) *result = int64(at);
        return kResultOk;
    }
    tresult tell(int64* pos) override {
        if (pos) *pos = int64(at);
        return kResultOk;
    }
};

// The one Host in main outlives the components and controllers it is given to, so they can keep
// the pointer until they are terminated.
class Host final : public IHostApplication {
public:
    tresult queryInterface(TUIDPtr iid, void** obj) override {
        if (uidEquals(iid, IHostApplication_iid) || uidEquals(iid, FUnknown_iid)) {
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    tresult getName(char16* name) override {
        copyToUtf16(name, 128, "vst3-flags-and-state");
        return kResultOk;
    }
    tresult createInstance(TUIDPtr, TUIDPtr, void** obj) override {
        *obj = nullptr;
        return kNoInterface;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BUNDLE.vst3\n", argv[0]);
        return 2;
    }
    std::string bundle = argv[1];
    // /a/Foo.vst3 gives Foo: the last slash is at 2 and the suffix at 6, so 6 - 2 - 1 = 3
    // characters from 3. A bare Foo.vst3 works too, because npos + 1 wraps to 0.
    const std::string stem = bundle.substr(bundle.find_last_of('/') + 1,
                                           bundle.rfind(".vst3") - bundle.find_last_of('/') - 1);
    const std::string binary = bundle + "/Contents/x86_64-linux/" + stem + ".so";
    void* module = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<ModuleEntryProc>(dlsym(module, "ModuleEntry"));
    auto factoryOf = reinterpret_cast<GetPluginFactoryProc>(dlsym(module, "GetPluginFactory"));
    if (entry == nullptr || factoryOf == nullptr || !entry(module)) return 1;
    IPluginFactory* factory = factoryOf();
    Host host;
    for (int32 i = 0; factory && i < factory->countClasses(); ++i) {
        PClassInfo info{};
        factory->getClassInfo(i, &info);
        // Other classes, such as separate controllers, are skipped here; a controller is reached
        // through its component below.
        if (std::string(info.category) != "Audio Module Class") continue;
        void* out = nullptr;
        if (factory->createInstance(reinterpret_cast<TUIDPtr>(info.cid), uidPointer(IComponent_iid),
                                    &out) != kResultOk)
            return 1;
        auto* component = static_cast<IComponent*>(out);
        component->initialize(&host);
        IEditController* controller = nullptr;
        // A component that is its own controller was initialised just above; a separate one is
        // made by the same factory from the class ID the component names, and needs its own
        // initialize. When neither way works, controller stays null and no parameters are printed.
        if (component->queryInterface(uidPointer(IEditController_iid), &out) == kResultOk) {
            controller = static_cast<IEditController*>(out);
        } else {
            char cid[16] = {};
            if (component->getControllerClassId(cid) == kResultOk &&
                factory->createInstance(cid, uidPointer(IEditController_iid), &out) == kResultOk) {
                controller = static_cast<IEditController*>(out);
                controller->initialize(&host);
            }
        }
        for (int32 p = 0; controller && p < controller->getParameterCount(); ++p) {
            ParameterInfo parameter{};
            controller->getParameterInfo(p, &parameter);
            std::printf("parameter %u %s: read-only %s, automatable %s\n", parameter.id,
                        utf16ToUtf8(parameter.title, 128).c_str(),
                        (parameter.flags & kIsReadOnly) ? "yes" : "no",
                        (parameter.flags & kCanAutomate) ? "yes" : "no");
        }
        Stream saved;
        const tresult got = component->getState(&saved);
        Stream forComponent, forController;
        // Each receiver gets its own stream at position 0, since reading moves the position and a
        // shared stream would leave the second reader where the first stopped.
        forComponent.bytes = forController.bytes = saved.bytes;
        const tresult componentTook = component->setState(&forComponent);
        // Here -1 stands for having no controller to ask.
        const tresult controllerTook =
            controller ? controller->setComponentState(&forController) : -1;
        std::printf("getState %d (%zu bytes); the same bytes: setState %d, setComponentState %d\n",
                    got, saved.bytes.size(), componentTook, controllerTook);
        if (controller) {
            controller->terminate();
            controller->release();
        }
        component->terminate();
        component->release();
    }
    return 0;
}
