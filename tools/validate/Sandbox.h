// SPDX-License-Identifier: ISC
// Runs a group of checks in a forked child so that a plug-in that crashes or
// hangs costs one FAIL line, not the whole run. The parent prints each result
// as it arrives and keeps the tally for the summary line.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "ResultSink.h"

namespace vodrin::validate {

struct Tally {
    int passed = 0;
    int failed = 0;
    int skipped = 0;
    int infos = 0;
    void count(Verdict verdict);
    // "N passed, N failed" with ", N skipped" when any were skipped.
    std::string summary() const;
};

// Prints one result line in the form "PASS name: reason".
void printResult(std::FILE* out, Verdict verdict, const std::string& test,
                 const std::string& reason);

// Forks; the child runs `body` with a sink writing to the pipe and exits. The
// parent relays results to `out` and counts them. A child killed by a signal
// yields a FAIL for the test it had begun (or for `group` when none was
// announced). The child's standard output is sent to standard error so that
// plug-in chatter cannot garble the report.
//
// Each check has `budgetSeconds`. The child counts every plug-in call that
// returns in memory shared with the parent: a check during which the count
// stands still for the budget is hung (FAIL, the child is stopped); one that
// goes over its budget while the count moves is slow: it may finish (its own
// verdict stands, and an INFO line says it took longer than the budget) up to
// kSlowCheckFactor budgets, after which it fails as too slow.
constexpr int kSlowCheckFactor = 4;
void runIsolated(const std::string& group, int budgetSeconds,
                 const std::function<void(ResultSink&)>& body, std::FILE* out, Tally& tally);

// In a test child: the descriptor of its shared progress count (-1 when none),
// to be handed to a re-executed validator.
int progressFd();
// In a re-executed validator: counts progress in the memory behind `fd`.
void attachProgress(int fd);

}  // namespace vodrin::validate
