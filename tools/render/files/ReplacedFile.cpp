// SPDX-License-Identifier: ISC
#include "ReplacedFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "HostError.h"

namespace vodrin::render {

using vodrin::host::HostError;

namespace {

// Temporary files alive now, in fixed storage the signal handler can read
// without allocating or locking.
constexpr int kSlots = 32;
constexpr size_t kPathBytes = 4096;
char gTemporaryPaths[kSlots][kPathBytes];
std::atomic<bool> gSlotInUse[kSlots];
std::once_flag gHandlersInstalled;

const int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporariesAndDie(int signal) {
    for (int slot = 0; slot < kSlots; ++slot)
        if (gSlotInUse[slot].load()) unlink(gTemporaryPaths[slot]);
    // Die of the same signal, so the caller sees how the command ended.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
}

void installHandlers() {
    for (int signal : kCleanedSignals) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;  // as under nohup: stay ignored
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndDie;
        sigemptyset(&action.sa_mask);
        for (int blocked : kCleanedSignals) sigaddset(&action.sa_mask, blocked);
        sigaction(signal, &action, nullptr);
    }
}

// A free slot holding `pattern`, or -1 when all are taken.
int claimSlot(const std::string& pattern) {
    if (pattern.size() >= kPathBytes) return -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        bool expected = false;
        if (gSlotInUse[slot].compare_exchange_strong(expected, true)) {
            std::memcpy(gTemporaryPaths[slot], pattern.c_str(), pattern.size() + 1);
            return slot;
        }
    }
    return -1;
}

void releaseSlot(int slot) {
    if (slot >= 0) gSlotInUse[slot].store(false);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string cannotWrite(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

ReplacedFile::ReplacedFile(const std::string& path) : path_(path), target_(path) {
    std::call_once(gHandlersInstalled, installHandlers);
    struct stat existing {};
    if (lstat(path.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
        // Through a link the file it points to is replaced, not the link.
        if (char* resolved = realpath(path.c_str(), nullptr)) {
            target_ = resolved;
            std::free(resolved);
        }
    }
    const size_t slash = target_.find_last_of('/');
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." ||
        (stat(target_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)))
        throw HostError(cannotWrite(path, EISDIR));
    std::string pattern = folderOf(target_) + "." + name + "-XXXXXX";
    // The name is made in the signal handler's own slot, so no signal misses it.
    slot_ = claimSlot(pattern);
    char* made = slot_ >= 0 ? gTemporaryPaths[slot_] : pattern.data();
    const int fd = mkstemp(made);
    if (fd < 0) {
        const int error = errno;
        releaseSlot(slot_);
        slot_ = -1;
        throw HostError(cannotWrite(path, error));
    }
    close(fd);
    temporary_ = made;
}

ReplacedFile::~ReplacedFile() {
    if (!committed_) unlink(temporary_.c_str());
    releaseSlot(slot_);
}

void ReplacedFile::commit() {
    if (committed_) return;
    struct stat existing {};
    const mode_t mode =
        stat(target_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode();
    const int fd = open(temporary_.c_str(), O_RDONLY);
    if (fd < 0) throw HostError(cannotWrite(path_, errno));
    const bool synced = fchmod(fd, mode) == 0 && fsync(fd) == 0;
    const int syncError = errno;
    close(fd);
    if (!synced) throw HostError(cannotWrite(path_, syncError));
    if (rename(temporary_.c_str(), target_.c_str()) != 0)
        throw HostError(cannotWrite(path_, errno));
    committed_ = true;
    releaseSlot(slot_);
    slot_ = -1;
}

}  // namespace vodrin::render
