// SPDX-License-Identifier: ISC
#include "XvfbDisplay.h"

#include <stdexcept>

void XvfbDisplay::SetUp() {
    vodrin::window::XServerOptions options;
    options.width = 1280;
    options.height = 1024;
    try {
        server_ = std::make_unique<vodrin::window::PrivateXServer>(options);
        name_ = server_->displayName();
    } catch (const std::runtime_error&) {
        name_.clear();  // tests that need a display skip themselves
    }
}

void XvfbDisplay::TearDown() {
    server_.reset();
}

XvfbDisplay* registerXvfbDisplay() {
    auto* display = new XvfbDisplay;  // owned by GoogleTest
    ::testing::AddGlobalTestEnvironment(display);
    return display;
}
