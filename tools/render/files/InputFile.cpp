// SPDX-License-Identifier: ISC
#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HostError.h"
#include "StandardOutput.h"
#include "TemporaryFiles.h"

namespace vodrin::render {

using vodrin::host::HostError;

namespace {

// Copies everything `from` holds into `to`; answers 0 or the error.
int copyAll(int from, int to) {
    char buffer[65536];
    while (true) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = write(to, buffer + done, static_cast<size_t>(got - done));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) return wrote < 0 ? errno : EIO;
            done += wrote;
        }
    }
}

}  // namespace

std::string InputFile::cannotRead(int error) const {
    return "cannot read " + kind_ + " " + path_ + ": " + std::strerror(error);
}

InputFile::InputFile(const std::string& path, const std::string& kind)
    : path_(namesStandardStream(path) ? "standard input" : path), kind_(kind) {
    const bool standardInput = namesStandardStream(path);
    if (standardInput && isatty(STDIN_FILENO))
        throw HostError("standard input is a terminal; pipe the audio in or name a file");
    const int given =
        standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (given < 0) throw HostError(cannotRead(errno));
    struct stat info {};
    if (fstat(given, &info) != 0) {
        const int error = errno;
        if (!standardInput) close(given);
        throw HostError(cannotRead(error));
    }
    // A file handed in on standard input is read from where it stands, like a stream.
    if (S_ISREG(info.st_mode) && (!standardInput || lseek(given, 0, SEEK_CUR) == 0)) {
        fd_ = standardInput ? fcntl(given, F_DUPFD_CLOEXEC, 0) : given;
        if (fd_ < 0) throw HostError(cannotRead(errno));
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        if (!standardInput) close(given);
        throw HostError(cannotRead(EISDIR));
    }
    wasStream_ = true;
    int error = 0;
    {
        // Named only while it is opened; a death in between leaves a file of
        // the tool's own pattern for a later run to clear.
        TemporaryFile spool(temporaryFolder(), "input", path_);
        fd_ = open(spool.path().c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) error = errno;
    }
    if (error == 0) error = copyAll(given, fd_);
    if (error == 0 && lseek(fd_, 0, SEEK_SET) != 0) error = errno;
    if (!standardInput) close(given);
    if (error != 0) {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        throw HostError(cannotRead(error));
    }
}

InputFile::~InputFile() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace vodrin::render
