// SPDX-License-Identifier: ISC
#include <map>
#include <mutex>
#include <string>

#include "ImageRegistry.h"

namespace VSTGUI {

namespace {

// Keeps a process-wide map from image names to embedded files; registering and finding both hold
// its lock. Names and entries are copied, but not the bytes an entry points to, so these must
// outlive the registry's use.
struct Registry {
    std::mutex lock;
    std::map<std::string, ImageResource> files;
};

// Made on first use, so tables may register from static initialisers anywhere.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void registerImageResources(const ImageResource* table, int count) {
    if (table == nullptr || count <= 0) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (int i = 0; i < count; ++i) {
        if (table[i].name == nullptr || table[i].data == nullptr) continue;
        // A name registered again replaces the earlier entry.
        r.files[table[i].name] = table[i];
    }
}

bool findImageResource(const char* name, ImageResource& found) {
    if (name == nullptr) return false;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.files.find(name);
    if (it == r.files.end()) return false;
    // Copied out under the lock, so the caller holds no reference into the map.
    found = it->second;
    return true;
}

}  // namespace VSTGUI
