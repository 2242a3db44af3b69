// SPDX-License-Identifier: ISC
#include "PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace vodrin::window {

namespace {

// In the child: the server must not outlive us (a crashed test or tool) and
// must not hold our output open (a test runner waits for it to close).
void detachChild(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        if (devnull > STDERR_FILENO) close(devnull);
    }
}

}  // namespace

PrivateXServer::PrivateXServer(const XServerOptions& options) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no X server: cannot make a pipe for Xvfb");
    const std::string screen =
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        detachChild(parent);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        throw std::runtime_error("no X server: cannot start Xvfb");
    }
    pid_ = child;
    // Xvfb writes the display number and a newline once it accepts clients;
    // end of file first means it failed to start (or is not installed).
    std::string number;
    char c = 0;
    pollfd ready{fds[0], POLLIN, 0};
    while (poll(&ready, 1, options.startupWaitMs) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty() || c != '\n') {
        stop();
        throw std::runtime_error(
            "no X server: DISPLAY is not set and Xvfb could not be started (is it installed?)");
    }
    name_ = ":" + number;
    if (options.exportDisplay) {
        setenv("DISPLAY", name_.c_str(), 1);
        exported_ = true;
    }
}

PrivateXServer::~PrivateXServer() {
    stop();
}

void PrivateXServer::stop() {
    if (exported_) {
        unsetenv("DISPLAY");
        exported_ = false;
    }
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace vodrin::window
