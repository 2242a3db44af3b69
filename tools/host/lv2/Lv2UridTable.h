// SPDX-License-Identifier: ISC
// The host's URID map and unmap: every URI gets the next number, for the
// life of the table. Plug-ins may call it from any thread, hence the lock
// (LV2 allows map calls outside the audio thread only).
#pragma once

#include <lv2/urid/urid.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace vodrin::host {

class Lv2UridTable {
public:
    Lv2UridTable();
    Lv2UridTable(const Lv2UridTable&) = delete;
    Lv2UridTable& operator=(const Lv2UridTable&) = delete;

    LV2_URID map(const char* uri);
    // The URI of a URID, or null for one never handed out.
    const char* unmap(LV2_URID urid);
    LV2_URID_Map* mapFeature() { return &map_; }
    LV2_URID_Unmap* unmapFeature() { return &unmap_; }

private:
    std::mutex mutex_;
    std::map<std::string, LV2_URID> ids_;
    std::deque<std::string> uris_;  // index urid-1; a deque keeps the texts in place
    LV2_URID_Map map_{};
    LV2_URID_Unmap unmap_{};
};

}  // namespace vodrin::host
