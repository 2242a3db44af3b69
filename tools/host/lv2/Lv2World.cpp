// SPDX-License-Identifier: ISC
#include "Lv2World.h"

#include <climits>
#include <cstdlib>

#include "HostError.h"

namespace vodrin::host {

namespace {

// Both sides without a trailing slash and with links resolved, so that
// "x.lv2", "./x.lv2/" and the file URI lilv keeps compare equal.
std::string canonicalFolder(const std::string& path) {
    char resolved[PATH_MAX];
    // A path that realpath cannot resolve, such as a folder that does not exist, is compared as it
    // was given, less its trailing slashes.
    std::string out = realpath(path.c_str(), resolved) ? resolved : path;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

}  // namespace

Lv2World::Lv2World() : world_(lilv_world_new()) {
    if (world_ == nullptr) throw HostError("lilv cannot make a world");
}

// The nodes handed out by uri() were made in this world, so they are freed before it.
Lv2World::~Lv2World() {
    for (LilvNode* node : nodes_) lilv_node_free(node);
    lilv_world_free(world_);
}

std::shared_ptr<Lv2World> Lv2World::fromFolders(const std::vector<std::string>& folders) {
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<Lv2World> world(new Lv2World());
    std::string path;
    for (const std::string& folder : folders) path += (path.empty() ? "" : ":") + folder;
    LilvNode* pathNode = lilv_new_string(world->world_, path.c_str());
    // The search path has to be set before lilv_world_load_all, which reads it. Folders /a and /b
    // arrive here as "/a:/b".
    lilv_world_set_option(world->world_, LILV_OPTION_LV2_PATH, pathNode);
    lilv_node_free(pathNode);
    lilv_world_load_all(world->world_);
    return world;
}

std::shared_ptr<Lv2World> Lv2World::fromBundle(const std::string& bundlePath) {
    std::shared_ptr<Lv2World> world(new Lv2World());
    // lilv expects a bundle URI to end in a slash; canonicalFolder strips trailing ones, so the
    // slash is put back here.
    const std::string folder = canonicalFolder(bundlePath) + "/";
    LilvNode* bundle = lilv_new_file_uri(world->world_, nullptr, folder.c_str());
    if (bundle == nullptr) throw HostError(bundlePath + ": not a path lilv can name");
    lilv_world_load_bundle(world->world_, bundle);
    lilv_node_free(bundle);
    return world;
}

// The pointers belong to the world: they are not to be freed, and they hold only while the world
// lives.
std::vector<const LilvPlugin*> Lv2World::plugins() const {
    std::vector<const LilvPlugin*> list;
    const LilvPlugins* all = lilv_world_get_all_plugins(world_);
    LILV_FOREACH(plugins, i, all) list.push_back(lilv_plugins_get(all, i));
    return list;
}

// Answers nullptr when no loaded plug-in has this URI.
const LilvPlugin* Lv2World::find(const std::string& uri) const {
    LilvNode* node = lilv_new_uri(world_, uri.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), node);
    lilv_node_free(node);
    return plugin;
}

std::vector<const LilvPlugin*> Lv2World::inBundle(const std::string& bundlePath) const {
    const std::string wanted = canonicalFolder(bundlePath);
    std::vector<const LilvPlugin*> list;
    for (const LilvPlugin* plugin : plugins())
        if (canonicalFolder(lv2BundlePath(plugin)) == wanted) list.push_back(plugin);
    return list;
}

// Each call makes a new node, even for a text seen before, so callers do best to ask once and keep
// the pointer. It stays valid as nodes_ grows, because the vector holds pointers.
const LilvNode* Lv2World::uri(const char* text) {
    nodes_.push_back(lilv_new_uri(world_, text));
    return nodes_.back();
}

std::string lv2Name(const LilvPlugin* plugin) {
    LilvNode* name = lilv_plugin_get_name(plugin);
    std::string text = name ? lilv_node_as_string(name) : "";
    // lilv hands the name over to the caller, unlike the URI nodes read below, which stay the
    // plug-in's.
    lilv_node_free(name);
    return text;
}

std::string lv2Uri(const LilvPlugin* plugin) {
    return lilv_node_as_uri(lilv_plugin_get_uri(plugin));
}

std::string lv2BundlePath(const LilvPlugin* plugin) {
    char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_bundle_uri(plugin)), nullptr);
    // A bundle URI that does not parse as a file URI gives an empty path.
    std::string text = path ? path : "";
    lilv_free(path);
    return text;
}

}  // namespace vodrin::host
