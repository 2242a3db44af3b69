// SPDX-License-Identifier: ISC
#include "AllocProbeLink.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

#include "SelfLocation.h"

namespace vodrin::validate {

namespace {

// Looks up the probe's three functions by name in the running process and wraps them in calls that
// do nothing when the probe is absent. The lookup happens once, on the first use of any wrapper,
// and its result is kept for the life of the process. Separately, the code searches the disk for
// the probe library and reports whether a sanitizer was compiled in, which a caller needs to know
// before it preloads the probe.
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
        // The set is all or nothing: one missing function clears the other two, so
        // allocProbeLoaded can test mark alone.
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
    // Without the probe the counts stay zero, so only allocProbeLoaded tells "nothing counted"
    // from "not measured".
    VodrinAllocCounts counts{};
    if (procs().read != nullptr) procs().read(&counts);
    return counts;
}

std::string findAllocProbeLibrary() {
    const std::string name = "vodrin-alloc-probe.so";
    const std::string dir = host::executableFolder();
    if (dir.empty()) return "";
    // Installed: <prefix>/lib/vodrin beside <prefix>/bin; in a build tree
    // (the tool's or a test's): tools/validate in that tree.
    std::vector<std::string> candidates = {dir + "/" + name};
    const std::string prefix = host::installPrefix();
    if (!prefix.empty()) candidates.push_back(prefix + "/lib/vodrin/" + name);
    const std::string tree = host::buildTreeAbove(dir);
    if (!tree.empty()) candidates.push_back(tree + "/tools/validate/" + name);
    // The first readable candidate wins, so a library beside the executable comes before the
    // installed one, and that before the build tree's.
    for (const std::string& candidate : candidates)
        if (fileExists(candidate)) return candidate;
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
