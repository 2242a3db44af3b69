// SPDX-License-Identifier: ISC
#include "PluginLocator.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "PluginFolders.h"
#include "Spelling.h"
#include "Vst2HostedPlugin.h"
#include "clap/ClapHostedPlugin.h"
#include "lv2/Lv2HostedPlugin.h"
#include "lv2/Lv2World.h"
#include "vst3/Vst3HostedPlugin.h"

namespace vodrin::host {

namespace {

// Resolves a user's word to one plug-in location and opens that location with the host class of
// its format. An optional format prefix is stripped first; then an existing path, a path that is
// not there, a URI and a plain name are tried in that order, and the first kind that fits decides.
// Plain names are compared with a fresh scan of the format folders, where LV2 plug-ins come from
// their bundles' descriptions and the other formats from file endings. Locations hold only
// strings, so they outlive the scan, and opening loads an LV2 world again.
constexpr int kFolderDepth = 4;  // vendors nest their plug-ins a folder or two deep
// This order is also the order of listings and of the candidates in error messages.
const PluginFormat kFormats[] = {PluginFormat::vst2, PluginFormat::vst3, PluginFormat::lv2,
                                 PluginFormat::clap};

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isFolder(const std::string& path) {
    // stat() follows symbolic links, so a link to a folder counts as a folder, and a broken link
    // counts as nothing.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string stem(const std::string& path) {
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    name = name.substr(name.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    // Only the last ending goes: "/x/Foo.1.so" gives "Foo.1". A leading dot is no ending, so ".so"
    // stays ".so".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Letters and digits only, lower case: "Vodrin Filter", "vodrin-filter" and
// "vodrin_filter" are one name.
std::string nameKey(const std::string& name) {
    std::string key;
    // The cast to unsigned char is required, as isalnum and tolower are undefined for negative
    // char values.
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Calls `found` for every entry below `folder` that `wanted` accepts; does
// not descend into accepted entries or into other formats' bundles.
void walk(const std::string& folder, int depth,
          const std::function<bool(const std::string&)>& wanted,
          const std::function<void(const std::string&)>& found) {
    // The starting folder is depth 0, so folders down to depth 4 are read and entries up to five
    // levels below the start are seen. The limit also ends a walk through a link that points back
    // to its own parent.
    if (depth > kFolderDepth) return;
    DIR* dir = opendir(folder.c_str());
    // A folder that is missing or cannot be read contributes nothing and is no error.
    if (dir == nullptr) return;
    std::vector<std::string> entries;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        entries.push_back(folder + "/" + name);
    }
    // Closed before the recursion, so only one directory is open at a time however deep the walk
    // goes.
    closedir(dir);
    // readdir gives no fixed order; sorting keeps listings the same from run to run.
    std::sort(entries.begin(), entries.end());
    for (const std::string& path : entries) {
        if (wanted(path))
            found(path);
        else if (isFolder(path) && !endsWith(path, ".lv2") && !endsWith(path, ".vst3"))
            walk(path, depth + 1, wanted, found);
    }
}

std::vector<PluginLocation> filesOf(PluginFormat format) {
    std::vector<PluginLocation> list;
    auto wanted = [format](const std::string& path) {
        switch (format) {
        case PluginFormat::vst2:
            // The folder test keeps a directory that merely ends in ".so" from being listed; the
            // walk then goes into it like any other folder.
            return endsWith(path, ".so") && !isFolder(path);
        case PluginFormat::vst3:
            return endsWith(path, ".vst3");
        case PluginFormat::clap:
            return endsWith(path, ".clap") && !isFolder(path);
        case PluginFormat::lv2:
            return false;
        }
        return false;
    };
    for (const std::string& folder : pluginFolders(format))
        walk(folder, 0, wanted, [&](const std::string& path) {
            list.push_back({format, path, "", stem(path)});
        });
    return list;
}

// Copies path, URI and name out of the world, so the list stays valid after the world is gone.
std::vector<PluginLocation> lv2Plugins(const Lv2World& world) {
    std::vector<PluginLocation> list;
    for (const LilvPlugin* plugin : world.plugins())
        list.push_back({PluginFormat::lv2, lv2BundlePath(plugin), lv2Uri(plugin), lv2Name(plugin)});
    return list;
}

std::vector<PluginLocation> pluginsOf(PluginFormat format) {
    if (format != PluginFormat::lv2) return filesOf(format);
    // The temporary world lives until the end of this statement, long enough for lv2Plugins to
    // copy from it.
    return lv2Plugins(*Lv2World::fromFolders(pluginFolders(PluginFormat::lv2)));
}

bool looksLikeUri(const std::string& text) {
    const size_t colon = text.find("://");
    return text.rfind("urn:", 0) == 0 ||
           (colon != std::string::npos && colon > 0 &&
            std::all_of(text.begin(), text.begin() + static_cast<long>(colon),
                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }));
}

std::string listed(const std::vector<PluginLocation>& candidates) {
    std::string text;
    for (const PluginLocation& candidate : candidates) text += "\n  " + describeLocation(candidate);
    return text;
}

PluginLocation fromBundleFolder(const std::string& path) {
    const std::shared_ptr<Lv2World> world = Lv2World::fromBundle(path);
    std::vector<PluginLocation> found = lv2Plugins(*world);
    if (found.empty()) throw PluginNotFound(path + ": an LV2 bundle without a plug-in");
    if (found.size() > 1)
        throw PluginNotFound(path + " holds " + std::to_string(found.size()) +
                             " plug-ins; name one by its URI:" + listed(found));
    // Keeps the folder as the caller named it, so opening reads the same bundle that was just
    // examined.
    found.front().path = path;
    return found.front();
}

PluginLocation fromPath(const std::string& path, const PluginFormat* only) {
    PluginLocation location{PluginFormat::vst2, path, "", stem(path)};
    // Trailing slashes, as shell completion leaves them, would hide the ending: "Foo.vst3/" is
    // tested as "Foo.vst3".
    const std::string bare =
        path.back() == '/' ? path.substr(0, path.find_last_not_of('/') + 1) : path;
    // The second test accepts a binary named inside a bundle, such as
    // "Foo.vst3/Contents/x/Foo.so", which would otherwise be taken as VST 2.4 by default. Endings
    // are tested before folders, because a VST3 bundle is itself a folder.
    if (endsWith(bare, ".vst3") || bare.find(".vst3/Contents/") != std::string::npos)
        location.format = PluginFormat::vst3;
    else if (endsWith(bare, ".clap"))
        location.format = PluginFormat::clap;
    else if (isFolder(path) && exists(path + "/manifest.ttl"))
        location = fromBundleFolder(path);
    else if (isFolder(path))
        throw PluginNotFound(path + " is a folder but neither a VST3 nor an LV2 bundle");
    // The format is worked out without regard to the prefix and compared afterwards, so a
    // contradicting prefix is an error and never forces a loader on the file.
    if (only != nullptr && *only != location.format)
        throw PluginNotFound(path + " is a " + std::string(formatTitle(location.format)) +
                             " plug-in, not " + formatTitle(*only));
    return location;
}

std::string folderList(const std::vector<PluginFormat>& formats) {
    std::string text;
    for (PluginFormat format : formats) {
        text += std::string("\n  ") + formatTitle(format) + " (" + pathVariable(format) + "):";
        for (const std::string& folder : pluginFolders(format)) text += " " + folder;
    }
    return text;
}

}  // namespace

std::string describeLocation(const PluginLocation& location) {
    std::string where = location.format == PluginFormat::lv2 && !location.uri.empty()
                            ? location.uri
                            : location.path;
    return location.name + " (" + formatTitle(location.format) + ", " + where + ")";
}

std::vector<PluginLocation> listPlugins() {
    std::vector<PluginLocation> all;
    for (PluginFormat format : kFormats) {
        std::vector<PluginLocation> some = pluginsOf(format);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

PluginLocation locatePlugin(const std::string& named) {
    if (named.empty()) throw PluginNotFound("no plug-in named");
    std::string word = named;
    const PluginFormat* only = nullptr;
    // Iterates by reference because `only` keeps the address; it must point into the static array,
    // not at a loop copy.
    for (const PluginFormat& format : kFormats) {
        const std::string prefix = std::string(formatWord(format)) + ":";
        if (word.rfind(prefix, 0) == 0) {
            only = &format;
            word = word.substr(prefix.size());
            break;
        }
    }
    // Comes before the URI and name lookups, so a file or folder reachable from the current folder
    // wins over an installed plug-in of the same name.
    if (exists(word)) return fromPath(word, only);
    // A path that is not there is the loader's to report, when the command
    // gets to loading: options are checked first.
    if ((word.find('/') != std::string::npos && !looksLikeUri(word)) || endsWith(word, ".so") ||
        endsWith(word, ".vst3") || endsWith(word, ".clap"))
        return {endsWith(word, ".vst3")   ? PluginFormat::vst3
                : endsWith(word, ".clap") ? PluginFormat::clap
                                          : PluginFormat::vst2,
                word, "", stem(word)};

    std::vector<PluginFormat> formats;
    for (PluginFormat format : kFormats)
        if (only == nullptr || *only == format) formats.push_back(format);

    if (looksLikeUri(word)) {
        // Checked before any world is loaded, since no other format can match a URI.
        if (only != nullptr && *only != PluginFormat::lv2)
            throw PluginNotFound(word + ": a URI names an LV2 plug-in");
        const std::shared_ptr<Lv2World> world =
            Lv2World::fromFolders(pluginFolders(PluginFormat::lv2));
        if (const LilvPlugin* plugin = world->find(word))
            return {PluginFormat::lv2, lv2BundlePath(plugin), word, lv2Name(plugin)};
        std::vector<std::string> uris;
        for (const PluginLocation& candidate : lv2Plugins(*world)) uris.push_back(candidate.uri);
        throw PluginNotFound("no LV2 plug-in " + word + vodrin::render::didYouMean(word, uris) +
                             folderList({PluginFormat::lv2}));
    }

    std::vector<PluginLocation> known;
    for (PluginFormat format : formats) {
        std::vector<PluginLocation> some = pluginsOf(format);
        known.insert(known.end(), some.begin(), some.end());
    }
    const std::string key = nameKey(word);
    std::vector<PluginLocation> matches;
    // A word of punctuation alone, or nothing after the prefix, has an empty key; without the
    // guard it would match every name whose key is empty too.
    for (const PluginLocation& candidate : known)
        if (!key.empty() && nameKey(candidate.name) == key) matches.push_back(candidate);
    // The same plug-in found through two folders of one list (a link) counts once.
    std::vector<PluginLocation> distinct;
    for (const PluginLocation& match : matches) {
        const bool seen =
            std::any_of(distinct.begin(), distinct.end(), [&](const PluginLocation& d) {
                return d.format == match.format && d.path == match.path && d.uri == match.uri;
            });
        if (!seen) distinct.push_back(match);
    }
    // One match left after removing repeats is the answer; several are never chosen between, even
    // when they are the same product in different formats.
    if (distinct.size() == 1) return distinct.front();
    if (distinct.size() > 1)
        throw PluginNotFound("\"" + word + "\" names " + std::to_string(distinct.size()) +
                             " plug-ins; give its path, or its format first (" +
                             formatWord(distinct.front().format) + ":" + word +
                             "):" + listed(distinct));
    std::vector<std::string> names;
    // Suggestions come from the scanned formats only, so with a prefix no name of another format
    // is offered.
    for (const PluginLocation& candidate : known) names.push_back(candidate.name);
    throw PluginNotFound("no plug-in named \"" + word + "\"" +
                         vodrin::render::didYouMean(word, names) + "\nlooked in" +
                         folderList(formats));
}

std::unique_ptr<HostedPlugin> openPlugin(const PluginLocation& location) {
    switch (location.format) {
    case PluginFormat::vst2:
        return std::make_unique<Vst2HostedPlugin>(location.path);
    case PluginFormat::vst3:
        return std::make_unique<Vst3HostedPlugin>(location.path);
    case PluginFormat::lv2: {
        std::shared_ptr<Lv2World> world = Lv2World::fromBundle(location.path);
        const LilvPlugin* plugin = nullptr;
        // Without a URI the choice is clear only if the bundle holds exactly one plug-in.
        if (!location.uri.empty())
            plugin = world->find(location.uri);
        else if (world->plugins().size() == 1)
            plugin = world->plugins().front();
        if (plugin == nullptr) {
            // A plug-in whose description spans bundles: the whole search path.
            world = Lv2World::fromFolders(pluginFolders(PluginFormat::lv2));
            // Replacing the world drops the first one; that is fine here because no plug-in
            // pointer was obtained from it.
            plugin = world->find(location.uri);
        }
        if (plugin == nullptr)
            throw HostError("no LV2 plug-in " + location.uri + " in " + location.path);
        // The plug-in pointer belongs to this world, so both are handed over together.
        return std::make_unique<Lv2HostedPlugin>(world, plugin);
    }
    case PluginFormat::clap:
        return std::make_unique<ClapHostedPlugin>(location.path);
    }
    // Reached only by a format value outside the enumerators, as each case above returns or
    // throws.
    throw HostError("unknown plug-in format");
}

std::unique_ptr<HostedPlugin> openNamedPlugin(const std::string& named) {
    return openPlugin(locatePlugin(named));
}

}  // namespace vodrin::host
