// SPDX-License-Identifier: ISC
// A lilv world holding the LV2 bundles the host knows: either every bundle in
// a list of folders (the user's and system's, or LV2_PATH) or one bundle
// given by path. Instances keep a shared_ptr to it: the plug-in descriptions
// they read live in the world.
#pragma once

#include <lilv/lilv.h>

#include <memory>
#include <string>
#include <vector>

namespace vodrin::host {

class Lv2World {
public:
    // Every bundle in these folders (as LV2_PATH would list them).
    static std::shared_ptr<Lv2World> fromFolders(const std::vector<std::string>& folders);
    // The one bundle at this path (a folder holding manifest.ttl).
    static std::shared_ptr<Lv2World> fromBundle(const std::string& bundlePath);
    ~Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    LilvWorld* world() const { return world_; }
    std::vector<const LilvPlugin*> plugins() const;
    const LilvPlugin* find(const std::string& uri) const;
    // The plug-ins whose bundle is this folder.
    std::vector<const LilvPlugin*> inBundle(const std::string& bundlePath) const;
    // A node this world frees with itself.
    const LilvNode* uri(const char* text);

private:
    Lv2World();

    LilvWorld* world_ = nullptr;
    std::vector<LilvNode*> nodes_;
};

// The plug-in's name, URI and bundle folder as plain text.
std::string lv2Name(const LilvPlugin* plugin);
std::string lv2Uri(const LilvPlugin* plugin);
std::string lv2BundlePath(const LilvPlugin* plugin);

}  // namespace vodrin::host
