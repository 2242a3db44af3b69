// Gives a test process an X display of its own: starts Xvfb on a free display
// number (Xvfb picks it and reports it through -displayfd), points DISPLAY at it,
// and stops the server when the environment is torn down.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <string>

class XvfbDisplay : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
  // The display name, such as ":17"; empty when Xvfb could not be started.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Registers one Xvfb for the whole test binary; call from a static initialiser:
//   static XvfbDisplay* display = registerXvfbDisplay();
XvfbDisplay* registerXvfbDisplay();
