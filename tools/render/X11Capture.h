// The host side of an editor window on X11: a top-level window of our own
// that a plug-in's editor opens into, our event pump, and a grab of what the
// window shows (its children included), as plug-in hosts on Linux provide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vodrin::render {

// 0xffRRGGBB per pixel, rows top to bottom.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

class HostWindow {
 public:
  // Connects to $DISPLAY and maps a window of the size. Throws
  // std::runtime_error when no X server answers or the window cannot be made.
  HostWindow(int width, int height, const std::string& title);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // The X11 window id as effEditOpen takes it.
  void* handle() const;
  void resize(int width, int height);
  // Puts the pointer at (x, y) of the window, as a user moving the mouse there.
  void movePointer(int x, int y);
  // Answers every event queued on our connection (the editor has its own).
  void pumpEvents();
  // Everything the window shows, the editor's child windows included.
  Pixels capture();
  // X errors seen on any connection of this process while the window lived.
  int errorCount() const;

 private:
  struct State;
  State* state_;
};

// Writes `pixels` as an opaque PNG; throws std::runtime_error when it cannot.
void writePng(const Pixels& pixels, const std::string& path);

}  // namespace vodrin::render
