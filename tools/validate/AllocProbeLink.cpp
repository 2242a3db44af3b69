// SPDX-License-Identifier: ISC
#include "AllocProbeLink.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace vodrin::validate {

namespace {

struct ProbeProcs {
    void (*mark)(int) = nullptr;
    void (*reset)() = nullptr;
    void (*read)(VodrinAllocCounts*) = nullptr;
};

const ProbeProcs& procs() {
    static const ProbeProcs found = [] {
        ProbeProcs p;
        p.mark =
            reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "vodrinAllocProbeMarkAudioThread"));
        p.reset = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "vodrinAllocProbeReset"));
        p.read = reinterpret_cast<void (*)(VodrinAllocCounts*)>(
            dlsym(RTLD_DEFAULT, "vodrinAllocProbeRead"));
        if (p.mark == nullptr || p.reset == nullptr || p.read == nullptr) p = ProbeProcs{};
        return p;
    }();
    return found;
}

bool fileExists(const std::string& path) {
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

}  // namespace

bool allocProbeLoaded() {
    return procs().mark != nullptr;
}

void allocProbeMarkAudioThread(bool on) {
    if (procs().mark != nullptr) procs().mark(on ? 1 : 0);
}

void allocProbeReset() {
    if (procs().reset != nullptr) procs().reset();
}

VodrinAllocCounts allocProbeRead() {
    VodrinAllocCounts counts{};
    if (procs().read != nullptr) procs().read(&counts);
    return counts;
}

std::string findAllocProbeLibrary() {
    const std::string name = "vodrin-alloc-probe.so";
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string dir(self, static_cast<size_t>(length));
        dir = dir.substr(0, dir.rfind('/'));
        // Build tree: beside the tool or in its validate/ folder; installed: lib/vodrin/.
        for (const std::string& candidate :
             {dir + "/" + name, dir + "/validate/" + name, dir + "/../lib/vodrin/" + name}) {
            if (fileExists(candidate)) return candidate;
        }
    }
#ifdef VODRIN_ALLOC_PROBE_PATH
    if (fileExists(VODRIN_ALLOC_PROBE_PATH)) return VODRIN_ALLOC_PROBE_PATH;
#endif
    return "";
}

bool sanitizerOwnsMalloc() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace vodrin::validate
