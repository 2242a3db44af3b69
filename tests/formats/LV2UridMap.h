// SPDX-License-Identifier: ISC
// A host's URID map for the LV2 tests: every URI gets the next number.
#pragma once

#include <lv2/urid/urid.h>

#include <map>
#include <mutex>
#include <string>

class LV2UridMap {
public:
    LV2_URID map(const char* uri) {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = ids.find(uri);
        if (found != ids.end()) return found->second;
        const LV2_URID id = static_cast<LV2_URID>(ids.size() + 1);
        ids.emplace(uri, id);
        return id;
    }
    LV2_URID_Map* feature() { return &lv2; }

private:
    static LV2_URID callback(LV2_URID_Map_Handle handle, const char* uri) {
        return static_cast<LV2UridMap*>(handle)->map(uri);
    }

    std::mutex mutex;
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map lv2{this, callback};
};
