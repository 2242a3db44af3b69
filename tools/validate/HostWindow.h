// A top-level X11 window of the host's, for a plug-in editor to open into,
// on a display connection of its own. Without a display (or without X11
// support in this build) it is not available and does nothing.
#pragma once

#include <memory>

namespace vodrin::validate {

class HostWindow {
 public:
  HostWindow(int width, int height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  bool available() const;
  // The window id in the form effEditOpen takes it.
  void* handle() const;
  // Child windows the plug-in made in this window.
  unsigned children() const;
  // Handles the events waiting on our connection.
  void pump();
  // X errors seen on our connection.
  static int errors();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vodrin::validate
