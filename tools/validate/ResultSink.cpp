// SPDX-License-Identifier: ISC
#include "ResultSink.h"

#include "CrashNote.h"

#include <unistd.h>

#include <cerrno>

namespace vodrin::validate {

namespace {

// Tabs and line breaks separate protocol fields, so they may not appear inside one.
std::string flatten(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        // Each character is replaced one for one, so "a\tb" becomes "a b" and the length stays the
        // same.
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return out;
}

}  // namespace

const char* verdictWord(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        return "PASS";
    case Verdict::Fail:
        return "FAIL";
    case Verdict::Skip:
        return "SKIP";
    case Verdict::Info:
        return "INFO";
    }
    // Reached only by a value outside the enum, which then reads as a failure and not as a pass.
    return "FAIL";
}

void ResultSink::begin(const std::string& test) {
    // Drops the note of the previous test, so that a crash in this one is not described by an old
    // step.
    clearCrashNote();
    writeLine("B\t" + flatten(test) + "\n");
}

void ResultSink::report(Verdict verdict, const std::string& test, const std::string& reason) {
    // Field order matters: Relay::line in the parent reads the verdict, the name and the reason as
    // fields 1, 2 and 3.
    writeLine(std::string("R\t") + verdictWord(verdict) + "\t" + flatten(test) + "\t" +
              flatten(reason) + "\n");
}

void ResultSink::writeLine(const std::string& line) {
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        // write may take only part of the line, so the loop goes on from the first unsent byte; an
        // interrupted call is simply repeated.
        ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

void Findings::add(const std::string& problem) {
    ++count_;
    if (count_ <= kShown) {
        if (!shown_.empty()) shown_ += "; ";
        shown_ += problem;
    }
}

std::string Findings::text() const {
    // After six calls to add, the text holds the first four problems and ends in "; and 2 more".
    if (count_ <= kShown) return shown_;
    return shown_ + "; and " + std::to_string(count_ - kShown) + " more";
}

void Findings::reportTo(ResultSink& sink, const std::string& test,
                        const std::string& passReason) const {
    if (empty())
        sink.pass(test, passReason);
    else
        sink.fail(test, text());
}

}  // namespace vodrin::validate
