// SPDX-License-Identifier: ISC
// The command line of vodrin-render screenshot.
#pragma once

#include <string>

#include "PluginOptions.h"

namespace vodrin::render {

struct ScreenshotOptions {
    PluginOptions plugin;
    std::string output;
    int idleMs = 5000;  // the longest the editor may take to draw
    // Where the pointer rests over the editor while it draws (x, y), if given.
    bool pointerGiven = false;
    int pointerX = 0;
    int pointerY = 0;
    Verbosity verbosity = Verbosity::normal;
    bool help = false;
};

constexpr int kMaxIdleMs = 60000;

// Every option it takes, with its help.
const OptionTable& screenshotOptionTable();

// Throws UsageError naming the offending argument.
ScreenshotOptions parseScreenshotOptions(int argc, char** argv);

}  // namespace vodrin::render
