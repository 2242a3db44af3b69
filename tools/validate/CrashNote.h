// SPDX-License-Identifier: ISC
// A short note of what a test child is doing right now, sent to the parent if
// the child dies of a signal, so a crash report can name the chunk size, step
// or setting that caused it. The note lives in static storage; the signal
// handler only writes it out.
#pragma once

namespace vodrin::validate {

// Installs the handlers in a test child; results go to `fd`.
void armCrashNote(int fd);
// Sets the note, printf style; an empty format clears it.
void setCrashNote(const char* format, ...) __attribute__((format(printf, 1, 2)));
void clearCrashNote();
// The current note (for texts that want to quote the step).
const char* crashNote();

}  // namespace vodrin::validate
