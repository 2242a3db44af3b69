// An X server of our own for commands that need a display when none is set:
// starts Xvfb, which picks a free display number and reports it through
// -displayfd, points DISPLAY at it, and stops it when destroyed.
#pragma once

#include <sys/types.h>

#include <string>

namespace vodrin::render {

class PrivateXServer {
 public:
  // Throws std::runtime_error when Xvfb cannot be started.
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  const std::string& displayName() const { return name_; }

 private:
  void stop();

  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace vodrin::render
