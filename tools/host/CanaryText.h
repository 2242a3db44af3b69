// SPDX-License-Identifier: ISC
// Reads a text from the plug-in into a buffer of exactly the VST limit plus
// its terminator, followed by a stretch filled with a known pattern: a write
// past limit + 1 bytes or a missing terminator is seen, not guessed.
#pragma once

#include <functional>
#include <string>

#include "VstAbi.h"

namespace vodrin::host {

struct TextProbe {
    VstIntPtr answer = 0;
    bool written = false;     // any byte of the buffer changed
    long beyondLimit = 0;     // bytes changed past limit + 1
    bool terminated = false;  // a zero within the first limit + 1 bytes
    std::string text;         // up to the terminator (or the limit)
    // Empty when the text is sound; else what is wrong, for a FAIL line.
    std::string problem(int limit) const;
};

TextProbe probeText(int limit, const std::function<VstIntPtr(char* buffer)>& call);

// Quotes a text for a report, with non-printable bytes as \xNN.
std::string quoted(const std::string& text);

}  // namespace vodrin::host
