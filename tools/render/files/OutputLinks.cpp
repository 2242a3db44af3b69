// SPDX-License-Identifier: ISC
#include "OutputLinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "HostError.h"
#include "ReplacedFile.h"

namespace vodrin::render {

using vodrin::host::HostError;

namespace {

// The most links the kernel follows for one path.
constexpr int kMostLinks = 40;

// The folder part of `path`, ending in '/', or "" for a bare name.
std::string folderPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool linkMayBeFollowed(const std::string& link, const struct stat& linkInfo) {
    const std::string folder = folderPart(link);
    struct stat folderInfo {};
    if (stat(folder.empty() ? "." : folder.c_str(), &folderInfo) != 0) return false;
    const bool stickyAndWorldWritable =
        (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
    return !stickyAndWorldWritable || linkInfo.st_uid == geteuid() ||
           linkInfo.st_uid == folderInfo.st_uid;
}

std::string readLink(const std::string& link, size_t size) {
    std::vector<char> target(size + 1);
    const ssize_t got = readlink(link.c_str(), target.data(), target.size());
    if (got < 0 || static_cast<size_t>(got) > size) return "";
    return std::string(target.data(), static_cast<size_t>(got));
}

}  // namespace

std::string followOutputLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        if (!linkMayBeFollowed(current, info)) {
            const std::string folder = folderPart(current);
            throw HostError("cannot write " + path + ": " + current +
                            " is a symbolic link of another user in the sticky, world-writable "
                            "folder " +
                            (folder.empty() ? "." : folder) +
                            ", which is not followed; name the file itself");
        }
        const std::string target = readLink(current, static_cast<size_t>(info.st_size) + 256);
        if (target.empty()) throw HostError(cannotWrite(path, errno ? errno : EINVAL));
        const std::string next = target[0] == '/' ? target : folderPart(current) + target;
        // The kernel's own links (/dev/stdout, /proc/self/fd/N) may name a pipe
        // or a socket that no path reaches; such a link is opened as it is.
        struct stat reached {
        }, nextInfo{};
        if (lstat(next.c_str(), &nextInfo) != 0 && stat(current.c_str(), &reached) == 0)
            return current;
        current = next;
    }
    throw HostError(cannotWrite(path, ELOOP));
}

}  // namespace vodrin::render
