// SPDX-License-Identifier: ISC
// Cairo and fontconfig keep font caches for the life of the process; a
// command that drew text (or hosted an editor that did) drops them at its end,
// so that leak reports show only what is really lost.
#pragma once

namespace vodrin::window {

void releaseFontCaches();

// Releases the caches however the command ends, a failed write included.
struct FontCacheRelease {
    FontCacheRelease() = default;
    FontCacheRelease(const FontCacheRelease&) = delete;
    FontCacheRelease& operator=(const FontCacheRelease&) = delete;
    ~FontCacheRelease() { releaseFontCaches(); }
};

}  // namespace vodrin::window
