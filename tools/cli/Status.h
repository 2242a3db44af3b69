// SPDX-License-Identifier: ISC
// The lines a command prints about its work ("wrote 44100 frames to out.wav")
// go to standard error, so that standard output carries only what the command
// produces and can be piped; -q silences them, -v adds the details.
#pragma once

#include <string>

namespace vodrin::render {

enum class Verbosity { quiet, normal, verbose };

// A status line (a newline is added), unless quiet.
void status(Verbosity verbosity, const std::string& line);
// A line of detail, only when verbose.
void detail(Verbosity verbosity, const std::string& line);

// printf into a string, for building those lines.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vodrin::render
