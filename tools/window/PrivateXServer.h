// SPDX-License-Identifier: ISC
// An X server of our own for whoever needs a display: `screenshot` when none
// is set, and the tests. Starts Xvfb, which picks a free display number and
// reports it through -displayfd; the server's output goes to /dev/null, it
// dies with the thread that started it, and it is stopped when destroyed.
#pragma once

#include <sys/types.h>

#include <string>

namespace vodrin::window {

struct XServerOptions {
    int width = 1920;
    int height = 1200;
    int startupWaitMs = 10000;
    bool exportDisplay = true;  // point DISPLAY at the server while it runs
};

class PrivateXServer {
public:
    // Throws std::runtime_error when Xvfb cannot be started.
    explicit PrivateXServer(const XServerOptions& options = {});
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Such as ":17".
    const std::string& displayName() const { return name_; }
    void stop();

private:
    pid_t pid_ = -1;
    std::string name_;
    bool exported_ = false;
};

}  // namespace vodrin::window
