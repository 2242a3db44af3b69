// SPDX-License-Identifier: ISC
// A one-line progress bar on stderr, drawn only when stderr is a terminal
// and the render is long enough to be worth watching. It fits the
// terminal's width (so it never wraps) and is erased when done.
#pragma once

#include <cstdint>
#include <string>

namespace vodrin::render {

class ProgressBar {
public:
    // Renders shorter than this many seconds of audio get no bar.
    static constexpr double kMinimumSeconds = 20.0;
    static constexpr int kWidestBar = 40;

    ProgressBar(int64_t totalFrames, double sampleRate);
    ~ProgressBar();
    void update(int64_t framesDone);
    // Erases the bar, leaving the cursor at the start of an empty line.
    void finish();
    bool enabled() const { return enabled_; }

private:
    int64_t total_;
    bool enabled_;
    int lastPercent_ = -1;
    int columns_ = 80;
};

// The bar's line for `percent` in a terminal `columns` wide: "[####----] 42%",
// never longer than columns - 1 (the last column would wrap on some
// terminals), down to just "42%" when there is no room for a bar.
std::string progressLine(int percent, int columns);

// The width of the terminal on `fd`, or 80 when it does not say.
int terminalColumns(int fd);

}  // namespace vodrin::render
