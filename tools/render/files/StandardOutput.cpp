// SPDX-License-Identifier: ISC
#include "StandardOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "HostError.h"

namespace vodrin::render {

using vodrin::host::HostError;

namespace {

// Stays -1 until the first successful claim, so a failed claim can be tried again.
int gDataDescriptor = -1;

}  // namespace

bool namesStandardStream(const std::string& path) {
    return path == "-";
}

int claimStandardOutput() {
    if (gDataDescriptor >= 0) return gDataDescriptor;
    // Text already buffered must leave before descriptor 1 is switched to standard error.
    std::fflush(stdout);
    // The minimum of 3 keeps the copy clear of the three standard descriptors.
    const int data = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (data < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        const int error = errno;
        if (data >= 0) close(data);
        throw HostError(std::string("cannot write standard output: ") + std::strerror(error));
    }
    gDataDescriptor = data;
    return data;
}

}  // namespace vodrin::render
