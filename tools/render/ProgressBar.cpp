/*
 * Draws render progress on stderr, rewriting one line with a carriage return whenever the whole
 * percentage changes.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace vodrin::render {

// At 44100 Hz the bar needs at least 882000 frames. A total of zero disables it, which also keeps
// update from dividing by zero.
ProgressBar::ProgressBar(int64_t totalFrames, double sampleRate)
    : total_(totalFrames),
      enabled_(totalFrames > 0 && static_cast<double>(totalFrames) >= kMinimumSeconds * sampleRate &&
               isatty(STDERR_FILENO)) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(int64_t framesDone) {
  if (!enabled_) return;
  const int percent = static_cast<int>(std::clamp<int64_t>(framesDone * 100 / total_, 0, 100));
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  constexpr int kWidth = 40;
  char bar[kWidth + 1];
  const int filled = percent * kWidth / 100;
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '-';
  bar[kWidth] = '\0';
  std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
  std::fflush(stderr);
}

void ProgressBar::finish() {
  if (!enabled_) return;
  // Ends the line only if a bar was drawn; clearing enabled_ makes the destructor's second call
  // harmless.
  if (lastPercent_ >= 0) std::fputc('\n', stderr);
  enabled_ = false;
}

}  // namespace vodrin::render
