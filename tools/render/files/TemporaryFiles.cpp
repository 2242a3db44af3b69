// SPDX-License-Identifier: ISC
#include "TemporaryFiles.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "HostError.h"
#include "ReplacedFile.h"

namespace vodrin::render {

using vodrin::host::HostError;

namespace {

// Temporary files alive now, in fixed storage the signal handler can read
// without allocating or locking.
constexpr int kSlots = 32;
constexpr size_t kPathBytes = 4096;
char gTemporaryPaths[kSlots][kPathBytes];
std::atomic<bool> gSlotInUse[kSlots];
std::once_flag gCleanupInstalled;
// The process the files belong to: a child a plug-in forks inherits the
// handlers and the slots, but must not remove its parent's files.
pid_t gOwner = 0;

// Every signal whose default action ends the process. The faults among them
// come from a crashing plug-in as often as from the tool.
const int kFatalSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,  SIGABRT, SIGBUS,
                             SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,  SIGALRM, SIGTERM,
                             SIGXCPU, SIGXFSZ, SIGSYS,  SIGPROF, SIGVTALRM};

// A stack of its own, so a plug-in that overflowed its stack still has its
// temporary files removed.
alignas(16) char gSignalStack[64 * 1024];

const char kMarker[] = ".vodrin-";
constexpr size_t kRandomChars = 6;  // mkstemp's XXXXXX
// Room in a name of 255 bytes for ".", the marker, the process id and the rest.
constexpr size_t kLongestNamePart = 200;

void removeRegistered() {
    if (getpid() != gOwner) return;
    for (int slot = 0; slot < kSlots; ++slot)
        if (gSlotInUse[slot].load()) unlink(gTemporaryPaths[slot]);
}

extern "C" void removeTemporariesAndDie(int signal) {
    const int savedErrno = errno;
    removeRegistered();
    // Die of the same signal, so the caller sees how the command ended: with
    // the default action restored, the signal raised here (or the fault
    // repeated on return) ends the process once the handler returns.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
    errno = savedErrno;
}

extern "C" void removeTemporariesAtExit() {
    removeRegistered();
}

void installCleanup() {
    gOwner = getpid();
    stack_t alternate{};
    alternate.ss_sp = gSignalStack;
    alternate.ss_size = sizeof gSignalStack;
    sigaltstack(&alternate, nullptr);
    for (int signal : kFatalSignals) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
            continue;  // as under nohup: stay ignored
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndDie;
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int blocked : kFatalSignals) sigaddset(&action.sa_mask, blocked);
        sigaction(signal, &action, nullptr);
    }
    std::atexit(removeTemporariesAtExit);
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

// The process id in a name of the tool's pattern, or 0 when the name is not one.
pid_t ownerProcessOf(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return 0;
    const size_t marker = name.rfind(kMarker);
    if (marker == std::string::npos || marker < 2) return 0;
    const size_t digits = marker + sizeof kMarker - 1;
    const size_t dash = name.find('-', digits);
    if (dash == std::string::npos || dash == digits || dash - digits > 10 ||
        name.size() - dash - 1 != kRandomChars)
        return 0;
    long pid = 0;
    for (size_t i = digits; i < dash; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    for (size_t i = dash + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return 0;
    return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

bool processHasEnded(pid_t pid) {
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& folder, const std::string& name,
                             const std::string& output) {
    std::call_once(gCleanupInstalled, installCleanup);
    std::string pattern = folder + "." + name.substr(0, kLongestNamePart) + kMarker +
                          std::to_string(getpid()) + "-XXXXXX";
    // The name is made in the signal handler's own slot, so no signal misses it.
    slot_ = claimSlot(pattern);
    char* made = slot_ >= 0 ? gTemporaryPaths[slot_] : pattern.data();
    const int fd = mkstemp(made);
    if (fd < 0) {
        const int error = errno;
        releaseSlot(slot_);
        throw HostError(cannotWrite(output, error));
    }
    close(fd);
    path_ = made;
}

TemporaryFile::~TemporaryFile() {
    if (!kept_) unlink(path_.c_str());
    releaseSlot(slot_);
}

void TemporaryFile::keep() {
    kept_ = true;
    releaseSlot(slot_);
    slot_ = -1;
}

std::string temporaryFolder() {
    const char* given = std::getenv("TMPDIR");
    struct stat info {};
    if (given && given[0] == '/' && stat(given, &info) == 0 && S_ISDIR(info.st_mode)) {
        std::string folder = given;
        if (folder.back() != '/') folder += '/';
        return folder;
    }
    return "/tmp/";
}

int removeStaleTemporaries(const std::string& folder) {
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return 0;
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        const pid_t pid = ownerProcessOf(name);
        if (pid == 0 || !processHasEnded(pid)) continue;
        const std::string path = folder + name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
            continue;
        if (unlink(path.c_str()) != 0) continue;
        ++removed;
        std::fprintf(stderr,
                     "vodrin-render: removed %s, a temporary file left by process %ld, which "
                     "ended before it could\n",
                     path.c_str(), static_cast<long>(pid));
    }
    closedir(listing);
    return removed;
}

}  // namespace vodrin::render
