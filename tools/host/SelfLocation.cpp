// SPDX-License-Identifier: ISC
#include "SelfLocation.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vodrin::host {

// Reads the program's own path from the /proc/self/exe link and finds the folders above it by
// cutting text at the last slash. A place that cannot be told comes back as an empty string.
std::string executableFolder() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "";
    const std::string path(self, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    // A program lying in the root keeps the slash: /tool gives /, while /usr/bin/tool gives
    // /usr/bin.
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

std::string installPrefix() {
    const std::string folder = executableFolder();
    const size_t slash = folder.rfind('/');
    if (folder.empty() || folder == "/" || slash == std::string::npos) return "";
    return slash == 0 ? "/" : folder.substr(0, slash);
}

std::string buildTreeAbove(const std::string& folder) {
    std::string dir = folder;
    while (!dir.empty()) {
        struct stat info {};
        if (stat((dir + "/CMakeCache.txt").c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return dir;
        // The root has been looked at by now; as cutting / gives / again, the loop would not end
        // without this.
        if (dir == "/") break;
        const size_t slash = dir.rfind('/');
        if (slash == std::string::npos) break;
        dir = slash == 0 ? "/" : dir.substr(0, slash);
    }
    return "";
}

}  // namespace vodrin::host
