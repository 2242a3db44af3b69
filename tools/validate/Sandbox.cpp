#include "Sandbox.h"

#include "CrashNote.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

namespace vodrin::validate {

void Tally::count(Verdict verdict) {
  switch (verdict) {
    case Verdict::Pass: ++passed; break;
    case Verdict::Fail: ++failed; break;
    case Verdict::Skip: ++skipped; break;
    case Verdict::Info: ++infos; break;
  }
}

std::string Tally::summary() const {
  std::string text = std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
  if (skipped > 0) text += ", " + std::to_string(skipped) + " skipped";
  return text;
}

void printResult(std::FILE* out, Verdict verdict, const std::string& test, const std::string& reason) {
  std::fprintf(out, "%s %s: %s\n", verdictWord(verdict), test.c_str(), reason.c_str());
  std::fflush(out);
}

namespace {

double nowSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

Verdict parseVerdict(const std::string& word) {
  if (word == "PASS") return Verdict::Pass;
  if (word == "SKIP") return Verdict::Skip;
  if (word == "INFO") return Verdict::Info;
  return Verdict::Fail;
}

// Splits "a\tb\tc" into at most `parts` fields; the last keeps any tabs.
std::string field(const std::string& line, int index) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    size_t tab = line.find('\t', start);
    if (tab == std::string::npos) return "";
    start = tab + 1;
  }
  size_t end = line.find('\t', start);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct Relay {
  std::FILE* out;
  Tally& tally;
  std::string pending;  // the test begun and not yet reported
  std::string note;     // what the child said it was doing when it crashed

  void line(const std::string& text) {
    if (text.rfind("N\t", 0) == 0) {
      note = text.substr(2);
    } else if (text.rfind("B\t", 0) == 0) {
      pending = field(text, 1);
    } else if (text.rfind("R\t", 0) == 0) {
      Verdict verdict = parseVerdict(field(text, 1));
      std::string test = field(text, 2);
      std::string reason = field(text, 3);
      if (test == pending) pending.clear();
      tally.count(verdict);
      printResult(out, verdict, test, reason);
    }
  }
};

std::string signalText(int sig) {
  const char* name = strsignal(sig);
  return "signal " + std::to_string(sig) + " (" + (name ? name : "?") + ")";
}

}  // namespace

void runIsolated(const std::string& group, int timeoutSeconds,
                 const std::function<void(ResultSink&)>& body, std::FILE* out, Tally& tally) {
  std::fflush(out);
  std::fflush(stderr);
  int fds[2];
  if (pipe(fds) != 0) {
    tally.count(Verdict::Fail);
    printResult(out, Verdict::Fail, group, "cannot create a pipe for the test child");
    return;
  }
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
    dup2(STDERR_FILENO, STDOUT_FILENO);
    armCrashNote(fds[1]);
    // A hang ends with SIGALRM's default action; the parent also watches the clock.
    alarm(static_cast<unsigned>(timeoutSeconds));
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
  close(fds[1]);
  Relay relay{out, tally, "", ""};
  std::string buffer;
  const double deadline = nowSeconds() + timeoutSeconds + 5.0;
  bool timedOut = false;
  for (;;) {
    double left = deadline - nowSeconds();
    if (left <= 0) {
      timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left * 1000.0) + 1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) continue;
    char chunk[4096];
    ssize_t got = read(fds[0], chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the child closed its end: it has exited
    buffer.append(chunk, static_cast<size_t>(got));
    size_t newline;
    while ((newline = buffer.find('\n')) != std::string::npos) {
      relay.line(buffer.substr(0, newline));
      buffer.erase(0, newline + 1);
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  std::string victim = relay.pending.empty() ? group : relay.pending;
  std::string reason;
  if (timedOut) {
    reason = "hung: no end after " + std::to_string(timeoutSeconds) + " s";
  } else if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    reason = sig == SIGALRM ? "hung: no end after " + std::to_string(timeoutSeconds) + " s"
                            : "crashed with " + signalText(sig);
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    reason = "the test child exited with status " + std::to_string(WEXITSTATUS(status)) +
             " (a sanitizer report, or exit() in the plug-in)";
  } else if (!relay.pending.empty()) {
    reason = "the test child ended without a result";
  }
  if (!reason.empty()) {
    if (!relay.note.empty()) reason += " " + relay.note;
    if (victim != group) reason += "; the rest of group " + group + " did not run";
    tally.count(Verdict::Fail);
    printResult(out, Verdict::Fail, victim, reason);
  }
}

}  // namespace vodrin::validate
