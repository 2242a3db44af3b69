// SPDX-License-Identifier: ISC
// How a check reports. Checks run in a child process; each result travels to
// the parent as one line on a pipe, so a crash loses nothing already reported
// and the parent knows which test was running when the child died.
#pragma once

#include <string>

namespace vodrin::validate {

enum class Verdict { Pass, Fail, Skip, Info };

const char* verdictWord(Verdict verdict);

class ResultSink {
public:
    explicit ResultSink(int fd) : fd_(fd) {}

    // Announces the test about to run; a crash or hang is charged to it.
    void begin(const std::string& test);
    void report(Verdict verdict, const std::string& test, const std::string& reason);

    void pass(const std::string& test, const std::string& reason) {
        report(Verdict::Pass, test, reason);
    }
    void fail(const std::string& test, const std::string& reason) {
        report(Verdict::Fail, test, reason);
    }
    void skip(const std::string& test, const std::string& reason) {
        report(Verdict::Skip, test, reason);
    }
    void info(const std::string& test, const std::string& reason) {
        report(Verdict::Info, test, reason);
    }

    int fd() const { return fd_; }

private:
    void writeLine(const std::string& line);
    int fd_;
};

// One test's findings gathered while it runs; reported once at the end as
// FAIL with the first few problems, or PASS with the summary.
class Findings {
public:
    void add(const std::string& problem);
    bool empty() const { return count_ == 0; }
    int count() const { return count_; }
    // The first problems joined, with how many more were seen.
    std::string text() const;
    void reportTo(ResultSink& sink, const std::string& test, const std::string& passReason) const;

private:
    static constexpr int kShown = 4;
    int count_ = 0;
    std::string shown_;
};

}  // namespace vodrin::validate
