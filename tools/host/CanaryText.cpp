// SPDX-License-Identifier: ISC
#include "CanaryText.h"

#include <cstdio>
#include <vector>

namespace vodrin::host {

namespace {
// Fills a buffer with a pattern byte, lets the call write into it and judges the result by which
// bytes no longer hold the pattern. probeText() gathers the findings in a TextProbe, and problem()
// words the worst of them with the text quoted.
constexpr unsigned char kPattern = 0xa5;
// Overruns of up to this many bytes land inside the buffer and are counted.
constexpr int kTail = 256;
}  // namespace

std::string TextProbe::problem(int limit) const {
    if (beyondLimit > 0)
        return "wrote " + std::to_string(beyondLimit) + (beyondLimit == 1 ? " byte" : " bytes") +
               " past its " + std::to_string(limit + 1) + "-byte buffer (text " + quoted(text) +
               ")";
    // A call that changed nothing is not reported as unterminated.
    if (written && !terminated)
        return "no terminating zero within " + std::to_string(limit + 1) + " bytes (text " +
               quoted(text) + ")";
    return "";
}

TextProbe probeText(int limit, const std::function<VstIntPtr(char* buffer)>& call) {
    // With a limit of 8, indexes 0 to 8 belong to the text and its zero, and index 9 is the first
    // one beyond.
    std::vector<char> buffer(static_cast<size_t>(limit + 1 + kTail), static_cast<char>(kPattern));
    TextProbe probe;
    probe.answer = call(buffer.data());
    for (size_t i = 0; i < buffer.size(); ++i) {
        if (static_cast<unsigned char>(buffer[i]) == kPattern) continue;
        probe.written = true;
        if (i > static_cast<size_t>(limit)) ++probe.beyondLimit;
    }
    // A zero found later, in the tail, does not count as a terminator.
    for (int i = 0; i <= limit; ++i) {
        if (buffer[static_cast<size_t>(i)] == 0) {
            probe.terminated = true;
            probe.text.assign(buffer.data(), static_cast<size_t>(i));
            break;
        }
    }
    // Without a terminator the text runs to the first zero or untouched byte, possibly into the
    // tail, so the report shows what was written.
    if (!probe.terminated && probe.written) {
        size_t end = 0;
        while (end < buffer.size() && buffer[end] != 0 &&
               static_cast<unsigned char>(buffer[end]) != kPattern)
            ++end;
        probe.text.assign(buffer.data(), end);
    }
    return probe;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        // Quotes and backslashes are escaped as well, keeping the end of the quoted text
        // unambiguous.
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
    return out + "\"";
}

}  // namespace vodrin::host
