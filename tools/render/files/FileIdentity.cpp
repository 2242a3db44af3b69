// SPDX-License-Identifier: ISC
#include "FileIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

#include "StandardOutput.h"
#include "UsageError.h"

namespace vodrin::render {

namespace {

struct Identity {
    bool exists = false;       // the file itself: dev and ino
    bool folderKnown = false;  // a file still to be made: its folder's dev and ino, and its name
    bool device = false;       // a character device: shared without harm (/dev/null, a terminal)
    dev_t dev = 0;
    ino_t ino = 0;
    std::string name;
};

// "in.wav" gives ".", "/in.wav" gives "/" and "out/in.wav" gives "out", each a path that stat()
// can take.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// `standardFd` is the descriptor "-" stands for: standard input for reads, output for writes.
Identity identityOf(const std::string& path, int standardFd) {
    Identity identity;
    struct stat info {};
    if (namesStandardStream(path)) {
        if (fstat(standardFd, &info) != 0) return identity;
        identity.exists = true;
        // Standard output, even on a device, takes only one output's bytes.
        identity.device = standardFd == STDIN_FILENO && S_ISCHR(info.st_mode);
        identity.dev = info.st_dev;
        identity.ino = info.st_ino;
        return identity;
    }
    if (!path.empty() && stat(path.c_str(), &info) == 0) {
        identity.exists = true;
        identity.device = S_ISCHR(info.st_mode);
        identity.dev = info.st_dev;
        identity.ino = info.st_ino;
        return identity;
    }
    const size_t slash = path.find_last_of('/');
    identity.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (identity.name.empty() || stat(folderOf(path).c_str(), &info) != 0) return identity;
    identity.folderKnown = true;
    identity.dev = info.st_dev;
    identity.ino = info.st_ino;
    return identity;
}

// An existing file and one still to be made are never the same. "out.wav" and "./out.wav", neither
// existing, share the folder "." and the name, so they match.
bool sameFile(const Identity& a, const Identity& b) {
    if (a.exists && b.exists) return a.dev == b.dev && a.ino == b.ino;
    if (a.folderKnown && b.folderKnown) return a.dev == b.dev && a.ino == b.ino && a.name == b.name;
    return false;
}

bool clashes(const Identity& a, const Identity& b) {
    return !a.device && !b.device && sameFile(a, b);
}

std::string named(const FileUse& use) {
    return use.role + " " + use.path;
}

}  // namespace

void checkFileUses(const std::vector<FileUse>& reads, const std::vector<FileUse>& writes) {
    std::vector<Identity> readIds, writeIds;
    for (const FileUse& use : reads) {
        // A file to be read that is missing clashes with nothing; reading it reports it.
        Identity identity = identityOf(use.path, STDIN_FILENO);
        identity.folderKnown = false;
        readIds.push_back(identity);
    }
    for (const FileUse& use : writes) writeIds.push_back(identityOf(use.path, STDOUT_FILENO));
    for (size_t w = 0; w < writes.size(); ++w) {
        for (size_t r = 0; r < reads.size(); ++r)
            if (clashes(writeIds[w], readIds[r]))
                throw UsageError(named(writes[w]) + " would overwrite " + named(reads[r]) +
                                 ", which this command reads");
        for (size_t other = 0; other < w; ++other)
            if (clashes(writeIds[w], writeIds[other]))
                throw UsageError(named(writes[other]) + " and " + named(writes[w]) +
                                 " name the same file; give each output its own");
    }
}

}  // namespace vodrin::render
