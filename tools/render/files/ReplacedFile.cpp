// SPDX-License-Identifier: ISC
#include "ReplacedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HostError.h"
#include "OutputLinks.h"
#include "StandardOutput.h"
#include "TemporaryFiles.h"

namespace vodrin::render {

using vodrin::host::HostError;

namespace {

// Keeps the slash, so "out/a.wav" gives "out/" here and "a.wav" from nameOf; a bare name gives "".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes all of `bytes` to `fd`, through short writes and interruptions.
bool writeAll(int fd, const char* bytes, size_t size) {
    // A short write moves the pointer on: 1000 bytes of which 400 are taken leave 600 for the next
    // turn.
    while (size > 0) {
        const ssize_t wrote = write(fd, bytes, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        bytes += wrote;
        size -= static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace

std::string cannotWrite(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

ReplacedFile::ReplacedFile(const std::string& path) : path_(path), target_(path) {
    std::string folder, name;
    if (namesStandardStream(path)) {
        // Claimed now rather than in commit(), so that anything printed to stdout in between goes
        // to standard error and does not mix with the output's bytes.
        claimStandardOutput();
        stream_ = true;
        toStandardOutput_ = true;
        name = "stdout";
    } else {
        // From here on target_ is the file acted on, while messages keep naming the path the user
        // gave.
        target_ = followOutputLinks(path);
        name = nameOf(target_);
        struct stat existing {};
        const bool exists = stat(target_.c_str(), &existing) == 0;
        // The name is empty when the path ends in a slash, which can only mean a folder.
        if (name.empty() || name == "." || name == ".." || (exists && S_ISDIR(existing.st_mode)))
            throw HostError(cannotWrite(path, EISDIR));
        if (exists && (S_ISBLK(existing.st_mode) || S_ISSOCK(existing.st_mode)))
            throw HostError("cannot write " + path + ": it is a " +
                            (S_ISBLK(existing.st_mode) ? "block device" : "socket") +
                            "; outputs are files, FIFOs, character devices or - (standard output)");
        struct stat link {};
        // followOutputLinks returns a path that is still a link only when the link opens but the
        // name it holds does not exist, so a link found here must be opened, not renamed over.
        throughKernelLink_ = lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        stream_ = throughKernelLink_ ||
                  (exists && (S_ISFIFO(existing.st_mode) || S_ISCHR(existing.st_mode)));
        // Standard output by another name (/dev/stdout, /dev/fd/1) is standard output.
        struct stat standard {};
        // Must run before the claim below, which points descriptor 1 at standard error and would
        // spoil the comparison.
        if (stream_ && exists && fstat(STDOUT_FILENO, &standard) == 0 &&
            standard.st_dev == existing.st_dev && standard.st_ino == existing.st_ino) {
            claimStandardOutput();
            toStandardOutput_ = true;
        }
    }
    // rename works only within one file system, so a file's temporary is made beside its target; a
    // stream's is copied and can be anywhere.
    folder = stream_ ? temporaryFolder() : folderOf(target_);
    removeStaleTemporaries(folder);
    temporary_ = std::make_unique<TemporaryFile>(folder, name, path);
}

ReplacedFile::~ReplacedFile() = default;

const std::string& ReplacedFile::temporaryPath() const {
    return temporary_->path();
}

// A second call does nothing. The flag is set only after delivery succeeds, so a throw leaves
// committed() false.
void ReplacedFile::commit() {
    if (committed_) return;
    if (stream_)
        copyIntoStream();
    else
        renameIntoPlace();
    committed_ = true;
}

void ReplacedFile::renameIntoPlace() {
    struct stat existing {};
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100640
    // becomes 0640.
    const mode_t mode =
        stat(target_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode();
    const int fd = open(temporaryPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw HostError(cannotWrite(path_, errno));
    // Mode and contents are settled before the rename, so the final name does not appear with the
    // wrong mode or with data not yet flushed to disk.
    const bool synced = fchmod(fd, mode) == 0 && fsync(fd) == 0;
    const int syncError = errno;
    close(fd);
    if (!synced) throw HostError(cannotWrite(path_, syncError));
    // Checked again at the last moment: what took the name meanwhile is not replaced
    // unless it is a plain file.
    if (lstat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        throw HostError("cannot write " + path_ + ": it is no longer a regular file");
    if (rename(temporaryPath().c_str(), target_.c_str()) != 0)
        throw HostError(cannotWrite(path_, errno));
    temporary_->keep();
}

void ReplacedFile::copyIntoStream() {
    const bool standardOutput = toStandardOutput_;
    // For standard output this returns the descriptor saved by the constructor's claim; it is
    // shared, so it is not closed below. Opening without O_CREAT makes a FIFO that has vanished an
    // error instead of a new plain file.
    const int out = standardOutput ? claimStandardOutput()
                                   : open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (out < 0) throw HostError(cannotWrite(path_, errno));
    struct stat info {};
    const bool known = fstat(out, &info) == 0;
    if (!standardOutput && !throughKernelLink_ && (!known || S_ISREG(info.st_mode))) {
        close(out);
        throw HostError("cannot write " + path_ + ": it is no longer a FIFO or device");
    }
    // A file reached as /dev/stdout is written whole, as the shell's ">" would.
    if (throughKernelLink_ && known && S_ISREG(info.st_mode)) (void)!ftruncate(out, 0);
    const int in = open(temporaryPath().c_str(), O_RDONLY | O_CLOEXEC);
    // From here errors are collected instead of thrown, so that both descriptors are closed first.
    int error = in < 0 ? errno : 0;
    char buffer[65536];
    while (error == 0) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        if (!writeAll(out, buffer, static_cast<size_t>(got))) error = errno ? errno : EIO;
    }
    if (in >= 0) close(in);
    // Closing can report a delayed write error; an earlier error is kept, being the first cause.
    if (!standardOutput && close(out) != 0 && error == 0) error = errno;
    if (error != 0) throw HostError(cannotWrite(path_, error));
}

}  // namespace vodrin::render
