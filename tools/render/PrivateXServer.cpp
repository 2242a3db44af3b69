/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * returns only once that number has arrived and DISPLAY is set; the destructor unsets DISPLAY and
 * then stops the child.
 */
#include "PrivateXServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace vodrin::render {

namespace {

constexpr int kStartupWaitMs = 10000;

}  // namespace

PrivateXServer::PrivateXServer() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("no X server: cannot make a pipe for Xvfb");
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    // Reached only when execlp fails. _exit leaves without running the parent's exit handlers or
    // flushing its copied stdio buffers.
    _exit(127);
  }
  // With the parent's write end closed, a child that dies early gives end of file at once instead
  // of a full wait.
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
  while (poll(&ready, 1, kStartupWaitMs) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty() || c != '\n') {
    // A throwing constructor runs no destructor, so the child is stopped here.
    stop();
    throw std::runtime_error("no X server: DISPLAY is not set and Xvfb could not be started (is it installed?)");
  }
  name_ = ":" + number;
  setenv("DISPLAY", name_.c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
  unsetenv("DISPLAY");
  stop();
}

void PrivateXServer::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace vodrin::render
