// SPDX-License-Identifier: ISC
#include "Status.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace vodrin::render {

// Prints lines to standard error as the verbosity allows and formats text for them. detail() goes
// through status(), so both flush after each line.
void status(Verbosity verbosity, const std::string& line) {
    if (verbosity == Verbosity::quiet) return;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void detail(Verbosity verbosity, const std::string& line) {
    if (verbosity == Verbosity::verbose) status(verbosity, line);
}

std::string printed(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    // The measuring pass uses up its argument list, so the writing pass needs the original
    // untouched.
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // One more for the terminating zero; a failed measurement leaves a single byte and so an empty
    // string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    return text.data();
}

}  // namespace vodrin::render
