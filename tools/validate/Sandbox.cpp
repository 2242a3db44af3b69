// SPDX-License-Identifier: ISC
#include "Sandbox.h"

#include "CrashNote.h"
#include "Progress.h"
#include "SharedProgress.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

namespace vodrin::validate {

// Runs a group of checks in a forked child and turns its pipe output and its exit into printed,
// counted results. In runIsolated the child runs the body with a ResultSink on the pipe, while the
// parent polls that pipe and hands complete lines to a Relay, which prints and tallies them.
// Between lines the parent watches a progress count set up before the fork, and kills a child that
// stands still or takes far too long. Once the loop ends, the wait status and the Relay's pending
// test decide whether one more FAIL is due.
void Tally::count(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass:
        ++passed;
        break;
    case Verdict::Fail:
        ++failed;
        break;
    case Verdict::Skip:
        ++skipped;
        break;
    case Verdict::Info:
        ++infos;
        break;
    }
}

std::string Tally::summary() const {
    std::string text = std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
    // Skips appear only when there are some, and infos are counted but not shown: three passes,
    // one failure and two infos give "3 passed, 1 failed".
    if (skipped > 0) text += ", " + std::to_string(skipped) + " skipped";
    return text;
}

void printResult(std::FILE* out, Verdict verdict, const std::string& test,
                 const std::string& reason) {
    std::fprintf(out, "%s %s: %s\n", verdictWord(verdict), test.c_str(), reason.c_str());
    // Flushed line by line so that results show as they arrive and nothing is left in the buffer
    // for a later fork to copy.
    std::fflush(out);
}

namespace {

double nowSeconds() {
    timespec ts{};
    // The monotonic clock does not jump when the system time is set, so such a change cannot use
    // up a check's budget.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

Verdict parseVerdict(const std::string& word) {
    if (word == "PASS") return Verdict::Pass;
    if (word == "SKIP") return Verdict::Skip;
    if (word == "INFO") return Verdict::Info;
    // An unknown word counts as a failure, so a damaged line cannot pass unnoticed.
    return Verdict::Fail;
}

// Splits "a\tb\tc" into at most `parts` fields; the last keeps any tabs.
std::string field(const std::string& line, int index) {
    // Steps past one tab for each index, then cuts at the next tab or the end of the line. For
    // "R\tPASS\tname\tok" and index 2, start moves from 0 to 2 to 7 and the result is "name". A
    // line with too few fields gives an empty string.
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        size_t tab = line.find('\t', start);
        if (tab == std::string::npos) return "";
        start = tab + 1;
    }
    size_t end = line.find('\t', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Relays the child's lines and times each check it begins.
struct Relay {
    std::FILE* out;
    Tally& tally;
    int budgetSeconds;
    std::string pending;  // the test begun and not yet reported
    std::string note;     // what the child said it was doing when it crashed
    double since = 0.0;   // when the current stretch (a check, or the group around it) began

    void line(const std::string& text, double now) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        // Lines with none of the three prefixes are ignored.
        if (text.rfind("N\t", 0) == 0) {
            note = text.substr(2);
        } else if (text.rfind("B\t", 0) == 0) {
            pending = field(text, 1);
            since = now;
        } else if (text.rfind("R\t", 0) == 0) {
            Verdict verdict = parseVerdict(field(text, 1));
            std::string test = field(text, 2);
            std::string reason = field(text, 3);
            tally.count(verdict);
            printResult(out, verdict, test, reason);
            // Only a result under the begun name ends the check. A line with another name, such as
            // the processing.decay info, is printed and counted but leaves the check pending and
            // its clock running.
            if (test == pending) {
                pending.clear();
                const double took = now - since;
                // The check keeps its own verdict and gets a second line. With a budget of 10 s
                // and 12.7 s taken, that line says "took longer than 10 s (12 s) while making
                // progress".
                if (took > budgetSeconds) {
                    tally.count(Verdict::Info);
                    printResult(out, Verdict::Info, test,
                                tookLonger(budgetSeconds, took) + " while making progress");
                }
                // Restarts the clock, so that work between two checks is timed as a stretch of its
                // own.
                since = now;
            }
        }
    }

    static std::string tookLonger(int budget, double took) {
        return "took longer than " + std::to_string(budget) + " s (" +
               std::to_string(static_cast<long>(took)) + " s)";
    }
};

std::string signalText(int sig) {
    const char* name = strsignal(sig);
    return "signal " + std::to_string(sig) + " (" + (name ? name : "?") + ")";
}

// How often the parent looks at the child's progress.
constexpr int kWatchIntervalMs = 200;

// Stays -1 until runIsolated sets it in the child or attachProgress succeeds; progressFd hands it
// out as it is.
int ownProgressFd = -1;

}  // namespace

int progressFd() {
    return ownProgressFd;
}

void attachProgress(int fd) {
    std::atomic<uint64_t>* counter = SharedProgress::attach(fd);
    if (counter == nullptr) return;
    ownProgressFd = fd;
    host::useProgressCounter(counter);
}

void runIsolated(const std::string& group, int budgetSeconds,
                 const std::function<void(ResultSink&)>& body, std::FILE* out, Tally& tally) {
    // fork copies unwritten stdio buffers, so text left in them could be printed a second time by
    // the child.
    std::fflush(out);
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0) {
        tally.count(Verdict::Fail);
        printResult(out, Verdict::Fail, group, "cannot create a pipe for the test child");
        return;
    }
    // Has to exist before the fork, so that the child's counter and the parent's reads refer to
    // the same memory.
    SharedProgress progress;
    const pid_t parent = getpid();
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        tally.count(Verdict::Fail);
        printResult(out, Verdict::Fail, group, "cannot fork the test child");
        return;
    }
    if (child == 0) {
        close(fds[0]);
        // A child whose validator is gone has no one to report to.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after the prctl call. If it died
        // earlier, the child already has another parent, which this comparison with the pid taken
        // before the fork detects.
        if (getppid() != parent) _exit(1);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        armCrashNote(fds[1]);
        if (progress.counter() != nullptr) {
            ownProgressFd = progress.fd();
            host::useProgressCounter(progress.counter());
        }
        ResultSink sink(fds[1]);
        try {
            body(sink);
        } catch (const std::exception& e) {
            sink.fail(group, std::string("exception escaped the plug-in: ") + e.what());
        } catch (...) {
            sink.fail(group, "an exception escaped the plug-in");
        }
        // Skip atexit handlers and static destructors of the plug-in in the child.
        _exit(0);
    }
    // While the parent held its own copy of the write end, read would never report end of file and
    // the loop could not notice that the child had exited.
    close(fds[1]);
    Relay relay{out, tally, budgetSeconds, "", "", nowSeconds()};
    std::string buffer;
    uint64_t lastCount = progress.read();
    double lastMove = nowSeconds();
    std::string stopped;  // why the parent stopped the child, when it did
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // Wakes at least every 200 ms even if the child writes nothing, so that progress and
        // budgets are still looked at. An interrupted poll falls through to those same budget
        // tests.
        int ready = poll(&p, 1, kWatchIntervalMs);
        const double now = nowSeconds();
        const uint64_t count = progress.read();
        if (count != lastCount) {
            lastCount = count;
            lastMove = now;
        }
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            char chunk[4096];
            ssize_t got = read(fds[0], chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // the child closed its end: it has exited
            lastMove = now;       // a line is progress too
            buffer.append(chunk, static_cast<size_t>(got));
            size_t newline;
            // A read can end in the middle of a line. Only complete lines are relayed, and the
            // rest stays in the buffer until the next chunk completes it.
            while ((newline = buffer.find('\n')) != std::string::npos) {
                relay.line(buffer.substr(0, newline), now);
                buffer.erase(0, newline + 1);
            }
            // Goes back to poll before testing any budget, so results already waiting in the pipe
            // are relayed before the child can be stopped.
            continue;
        }
        // Without a progress count, only the budget is left to go by.
        const double quiet = progress.counter() != nullptr ? now - lastMove : now - relay.since;
        // With a budget of 10 s, a count that stands still for more than 10 s means hung, while a
        // moving one lets the check go on to 40 s. Without a counter, quiet is the whole time
        // since the stretch began, so the first limit applies to slow checks as well.
        if (quiet > budgetSeconds) {
            stopped =
                "hung: no end after " + std::to_string(budgetSeconds) + " s without any progress";
        } else if (now - relay.since > static_cast<double>(kSlowCheckFactor) * budgetSeconds) {
            stopped = Relay::tookLonger(budgetSeconds, now - relay.since) +
                      ": stopped while still making progress";
        }
        if (!stopped.empty()) {
            kill(child, SIGKILL);
            break;
        }
    }
    // Closed before waiting: a child that is still writing then gets SIGPIPE or an error instead
    // of blocking on a full pipe while the parent waits for it.
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // With no test pending, the failure is charged to the group as a whole.
    std::string victim = relay.pending.empty() ? group : relay.pending;
    std::string reason = stopped;
    if (!reason.empty()) {
        // The parent stopped it.
    } else if (WIFSIGNALED(status)) {
        reason = "crashed with " + signalText(WTERMSIG(status));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        reason = "the test child exited with status " + std::to_string(WEXITSTATUS(status)) +
                 " (a sanitizer report, or exit() in the plug-in)";
    } else if (!relay.pending.empty()) {
        // The child left with status 0 in the middle of a test, for example because something in
        // it called exit(0).
        reason = "the test child ended without a result";
    }
    if (!reason.empty()) {
        if (!relay.note.empty()) reason += " " + relay.note;
        // A named test was cut off, so the checks after it in the group had no chance to run, and
        // the line says so.
        if (victim != group) reason += "; the rest of group " + group + " did not run";
        tally.count(Verdict::Fail);
        printResult(out, Verdict::Fail, victim, reason);
    }
}

}  // namespace vodrin::validate
