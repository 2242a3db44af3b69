// SPDX-License-Identifier: ISC
// The built VST 2.4 module's editor as a Linux host shows it: the module
// loaded with dlopen, a started instance under a recording host, and a
// top-level window of the editor's size on the test binary's private Xvfb.
// Test binaries that include it link vst_test_host and vodrin_test_host_window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "EditorWait.h"
#include "HostWindow.h"
#include "VstTestHost.h"
#include "XvfbDisplay.h"

// Opens an instance and switches it on at 44.1 kHz, as hosts do before
// processing or showing the editor.
inline void startPlugin(Instance& instance, VstInt32 blockSize = 512) {
    instance.dispatch(effOpen);
    instance.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    instance.dispatch(effSetBlockSize, 0, blockSize);
    instance.dispatch(effMainsChanged, 0, 1);
}

class VstEditorHost : public ::testing::Test {
protected:
    // The filter editor's size at the normal scale.
    static constexpr int EDITOR_WIDTH = 456;
    static constexpr int EDITOR_HEIGHT = 196;

    VstEditorHost(XvfbDisplay& display_, const char* modulePath)
        : display(display_), module(modulePath) {}

    XvfbDisplay& display;
    VstModule module;
    TestHost host;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<Instance> plugin;

    void SetUp() override {
        if (display.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
        ASSERT_TRUE(module.loaded());
        window = std::make_unique<HostWindow>(display.name(), EDITOR_WIDTH, EDITOR_HEIGHT);
        ASSERT_NE(window->handle(), nullptr);
        plugin = startInstance();
        ASSERT_NE(plugin->effect, nullptr);
    }

    void TearDown() override {
        plugin.reset();
        window.reset();
    }

    // A further started instance of the module under the same host (its
    // effect is null when the module refuses).
    std::unique_ptr<Instance> startInstance() {
        auto instance = std::make_unique<Instance>(host, module.entry());
        if (instance->effect != nullptr) startPlugin(*instance);
        return instance;
    }

    // Idles the editor as a host does until done() holds or limitMs passed.
    bool idleUntil(const std::function<bool()>& done, int limitMs = 3000) {
        return pollUntil([this] { plugin->dispatch(effEditIdle); }, done, limitMs);
    }
};
