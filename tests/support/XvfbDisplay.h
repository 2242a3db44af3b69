// SPDX-License-Identifier: ISC
// Gives a test process an X display of its own: the tools' private Xvfb
// (vodrin_window) for the whole test binary, with DISPLAY pointed at it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "window/PrivateXServer.h"

class XvfbDisplay : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    // The display name, such as ":17"; empty when Xvfb could not be started.
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<vodrin::window::PrivateXServer> server_;
    std::string name_;
};

// Registers one Xvfb for the whole test binary; call from a static initialiser:
//   static XvfbDisplay* display = registerXvfbDisplay();
XvfbDisplay* registerXvfbDisplay();
