// SPDX-License-Identifier: ISC
#include "ProgressBar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace vodrin::render {

namespace {

constexpr int kDefaultColumns = 80;
constexpr int kSmallestBar = 5;

}  // namespace

std::string progressLine(int percent, int columns) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d%%", std::clamp(percent, 0, 100));
    const int room = columns - 1 - 3 - 4;  // "[", "] ", the percentage
    // At 80 columns there is room for 72 cells, capped at 40, and 42% fills 42 * 40 / 100 = 16 of
    // them. At 13 columns the bar has 5 cells; at 12 only the number is left, and below 5 columns
    // nothing.
    if (room < kSmallestBar) return columns - 1 >= 4 ? std::string(number) : std::string();
    const int width = std::min(room, ProgressBar::kWidestBar);
    const int filled = std::clamp(percent, 0, 100) * width / 100;
    return "[" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(width - filled), '-') + "] " + number;
}

int terminalColumns(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kDefaultColumns;
}

// A total of 0 turns the bar off, which also keeps update from dividing by zero. At 44100 Hz the
// threshold is 882000 frames.
ProgressBar::ProgressBar(int64_t totalFrames, double sampleRate)
    : total_(totalFrames),
      enabled_(totalFrames > 0 &&
               static_cast<double>(totalFrames) >= kMinimumSeconds * sampleRate &&
               isatty(STDERR_FILENO)) {
    if (enabled_) columns_ = terminalColumns(STDERR_FILENO);
}

ProgressBar::~ProgressBar() {
    finish();
}

void ProgressBar::update(int64_t framesDone) {
    if (!enabled_) return;
    const int percent = static_cast<int>(std::clamp<int64_t>(framesDone * 100 / total_, 0, 100));
    // Redraws only when the whole percentage changes, so at most 101 values are drawn while
    // progress rises, however small the blocks.
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    // The window may have been resized since the last line.
    columns_ = terminalColumns(STDERR_FILENO);
    std::fprintf(stderr, "\r%s\033[K", progressLine(percent, columns_).c_str());
    std::fflush(stderr);
}

void ProgressBar::finish() {
    if (!enabled_) return;
    // Nothing is erased if no line was drawn. Clearing enabled_ afterwards makes the destructor's
    // second call do nothing.
    if (lastPercent_ >= 0) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    enabled_ = false;
}

}  // namespace vodrin::render
