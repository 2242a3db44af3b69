// SPDX-License-Identifier: ISC
#include "CrashNote.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <initializer_list>

namespace vodrin::validate {

namespace {

char gNote[256];
int gFd = -1;

void sendNoteAndDie(int sig) {
    if (gFd >= 0 && gNote[0] != 0) {
        const char prefix[] = "N\tat ";
        (void)!write(gFd, prefix, sizeof prefix - 1);
        (void)!write(gFd, gNote, strnlen(gNote, sizeof gNote));
        (void)!write(gFd, "\n", 1);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void armCrashNote(int fd) {
    gFd = fd;
    gNote[0] = 0;
    // Our handler also replaces a sanitizer's, so a crash ends the child by its
    // signal; sanitizer reports still end it with a non-zero status.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, sendNoteAndDie);
}

void setCrashNote(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(gNote, sizeof gNote, format, args);
    va_end(args);
}

void clearCrashNote() {
    gNote[0] = 0;
}

const char* crashNote() {
    return gNote;
}

}  // namespace vodrin::validate
