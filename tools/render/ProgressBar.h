// A one-line progress bar on stderr, drawn only when stderr is a terminal
// and the render is long enough to be worth watching.
#pragma once

#include <cstdint>

namespace vodrin::render {

class ProgressBar {
 public:
  // Renders shorter than this many seconds of audio get no bar.
  static constexpr double kMinimumSeconds = 20.0;

  ProgressBar(int64_t totalFrames, double sampleRate);
  ~ProgressBar();
  void update(int64_t framesDone);
  void finish();
  bool enabled() const { return enabled_; }

 private:
  int64_t total_;
  bool enabled_;
  int lastPercent_ = -1;
};

}  // namespace vodrin::render
