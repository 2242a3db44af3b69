// SPDX-License-Identifier: ISC
#include "ArdourSession.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace ardourtest {

namespace {

// A file that cannot be opened gives an empty string, so a missing log or report reads as no text
// rather than an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Nine significant digits bring any float back exactly; a double may lose its last digits.
std::string formatValue(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Reads lines of index, label and value split by tabs: "3\tEQ Gain\t0.25" gives index 3, label "EQ
// Gain" and value 0.25. Cutting at the first and last tab lets a label hold tabs itself.
std::vector<ReportedParameter> parseReport(const std::string& text) {
    std::vector<ReportedParameter> parameters;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t first = line.find('\t');
        const size_t second = line.rfind('\t');
        // With a single tab both searches find the same place, so such a line is skipped like one
        // with none.
        if (first == std::string::npos || second == first) continue;
        ReportedParameter p;
        p.index = std::atoi(line.substr(0, first).c_str());
        p.label = line.substr(first + 1, second - first - 1);
        p.value = std::strtod(line.c_str() + second + 1, nullptr);
        parameters.push_back(p);
    }
    return parameters;
}

}  // namespace

bool ardourAvailable() {
    return std::system("command -v ardour7-lua >/dev/null 2>&1") == 0;
}

namespace {

// The harness's exit code for an Ardour that died of a signal mid-session.
constexpr int ARDOUR_DIED = 75;

// Runs the script in a child process and waits for it. If the fork or the wait fails, the exit
// code stays at -1 and the log empty.
SessionResult runSessionOnce(const SessionRequest& request) {
    const std::string logPath = request.output + ".log";
    const std::string reportPath = request.output + ".report";
    std::vector<std::string> argv{ARDOUR_SESSION_SCRIPT,
                                  "--format",
                                  request.format,
                                  "--plugin",
                                  request.plugin,
                                  "--input",
                                  request.input,
                                  "--output",
                                  request.output,
                                  "--block",
                                  std::to_string(request.block)};
    if (!request.lv2Path.empty()) argv.insert(argv.end(), {"--lv2-path", request.lv2Path});
    for (const auto& [key, value] : request.params)
        argv.insert(argv.end(), {"--param", key + "=" + formatValue(value)});
    if (request.reload) argv.insert(argv.end(), {"--report", reportPath});
    if (!request.keep.empty()) argv.insert(argv.end(), {"--keep", request.keep});

    SessionResult result;
    const pid_t pid = fork();
    if (pid == 0) {
        // Truncating drops the log of an earlier attempt with the same output path, so runSession
        // joins the two from memory.
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log < 0 || dup2(log, 1) < 0 || dup2(log, 2) < 0) _exit(126);
        std::vector<char*> raw;
        // These pointers borrow the strings in argv, which must stay unchanged until execv.
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return result;
    // A script killed by signal 9 gives 137, which is not ARDOUR_DIED and so is not retried.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.log = slurp(logPath);
    if (request.reload) result.parameters = parseReport(slurp(reportPath));
    return result;
}

}  // namespace

// Ardour 7 now and then dies of a signal inside a session (with third-party
// plug-ins too): such a session is tried once more, and the first death stays
// in the log. A second death, or any other failure, is the answer.
SessionResult runSession(const SessionRequest& request) {
    SessionResult first = runSessionOnce(request);
    if (first.exitCode != ARDOUR_DIED) return first;
    SessionResult second = runSessionOnce(request);
    // The exit code and parameters are the second attempt's alone; just the log covers both.
    second.log = first.log + "\n(tried again after Ardour died)\n" + second.log;
    return second;
}

}  // namespace ardourtest
