// SPDX-License-Identifier: ISC
#include "PluginSetup.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "BinaryFile.h"
#include "CanaryText.h"
#include "ChunkIdentity.h"
#include "HostError.h"
#include "ParameterText.h"
#include "PluginInstance.h"
#include "ReplacedFile.h"
#include "SelfLocation.h"
#include "Spelling.h"
#include "UsageError.h"

namespace vodrin::render {

using vodrin::host::HostedParameterInfo;
using vodrin::host::HostedPlugin;
using vodrin::host::HostError;
using vodrin::host::PluginLocation;
using vodrin::host::quoted;

namespace {

// Follows symbolic links, so a link to a regular file counts; a folder, a dangling link or an
// empty path does not.
bool fileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string lower(std::string text) {
    // The cast matters because tolower is undefined for negative values other than EOF, which
    // bytes above 127 become where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// A given name goes straight to locatePlugin and never falls back to the search below, which
// serves only an empty `given`.
PluginLocation resolvePlugin(const std::string& given) {
    if (!given.empty()) return vodrin::host::locatePlugin(given);
    const std::string file = "vodrin-filter.so";
    // The user's copy first; then the build tree this tool was built in, then
    // the copy installed with this tool (<prefix>/lib/vst beside <prefix>/bin),
    // then the system-wide folders.
    std::vector<std::string> candidates;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        candidates.push_back(std::string(home) + "/.vst/" + file);
    const std::string tree = vodrin::host::buildTreeAbove(vodrin::host::executableFolder());
    if (!tree.empty()) candidates.push_back(tree + "/vst/" + file);
    const std::string prefix = vodrin::host::installPrefix();
    if (!prefix.empty()) candidates.push_back(prefix + "/lib/vst/" + file);
    candidates.push_back("/usr/local/lib/vst/" + file);
    candidates.push_back("/usr/lib/vst/" + file);
    // The first regular file wins, so the order of the pushes above is the order of preference.
    // Only existence is tested here; whether the file loads shows in openConfiguredPlugin.
    for (const std::string& candidate : candidates)
        if (fileExists(candidate))
            return {vodrin::host::PluginFormat::vst2, candidate, "", "vodrin-filter"};
    throw UsageError("no plug-in given (--plugin FILE) and no " + file +
                     " in ~/.vst, /usr/local/lib/vst or /usr/lib/vst");
}

std::string parameterNameList(HostedPlugin& plugin) {
    std::string list;
    for (int i = 0; i < plugin.parameterCount(); ++i) {
        if (!list.empty()) list += ", ";
        list += std::to_string(i) + " \"" + plugin.parameterInfo(i).name + "\"";
    }
    return list.empty() ? "none" : list;
}

// Each looser rule runs over all parameters only after the stricter one has found nothing, and
// within a rule the lowest index wins. With "gain" at 0 and "Gain" at 1, asking for "Gain" gives
// 1, while "GAIN" gives 0.
int findParameter(HostedPlugin& plugin, const std::string& nameOrIndex) {
    const int count = plugin.parameterCount();
    std::vector<HostedParameterInfo> infos;
    for (int i = 0; i < count; ++i) infos.push_back(plugin.parameterInfo(i));
    for (int i = 0; i < count; ++i)
        if (infos[static_cast<size_t>(i)].name == nameOrIndex) return i;
    // Names are often cased differently in a shell, or cut to fit eight
    // characters while the format keeps a longer key; accept those too.
    const std::string wanted = lower(nameOrIndex);
    for (int i = 0; i < count; ++i)
        if (lower(infos[static_cast<size_t>(i)].name) == wanted) return i;
    // The LV2 key is compared with its case intact, unlike the names above.
    if (plugin.format() == vodrin::host::PluginFormat::lv2)
        for (int i = 0; i < count; ++i)
            if (infos[static_cast<size_t>(i)].id == nameOrIndex) return i;
    // A null vst2() skips this step for the other formats. The test on `wanted` keeps an empty
    // name from matching a parameter whose label is blank.
    if (vodrin::host::PluginInstance* vst2 = plugin.vst2()) {
        VstParameterProperties properties{};
        for (int i = 0; i < count; ++i)
            if (vst2->parameterProperties(i, properties) && !wanted.empty() &&
                lower(properties.label) == wanted)
                return i;
    }
    // The index comes last, so a parameter actually named "3" is preferred to the one at index 3.
    // At most nine digits are accepted, which keeps the value within 999999999, so neither stol
    // nor the cast to int can overflow.
    if (!nameOrIndex.empty() && nameOrIndex.size() < 10 &&
        nameOrIndex.find_first_not_of("0123456789") == std::string::npos) {
        const long index = std::stol(nameOrIndex);
        // Indexes start at 0: with 12 parameters "11" is the last one accepted, and "12" ends in
        // -1.
        if (index < count) return static_cast<int>(index);
    }
    return -1;
}

int parameterIndexFor(HostedPlugin& plugin, const std::string& name) {
    const int index = findParameter(plugin, name);
    if (index >= 0) return index;
    // Only the displayed names are offered as suggestions, not the LV2 or VST 2.4 keys that
    // findParameter also accepts.
    std::vector<std::string> names;
    for (int i = 0; i < plugin.parameterCount(); ++i) names.push_back(plugin.parameterInfo(i).name);
    const std::string nearest = nearestWord(name, names);
    throw UsageError("unknown parameter \"" + name + "\"" +
                     (nearest.empty() ? "" : " (did you mean \"" + nearest + "\"?)") +
                     "; the plug-in's parameters are: " + parameterNameList(plugin));
}

void loadNamedPreset(HostedPlugin& plugin, const std::string& name) {
    const std::vector<std::string> names = plugin.presetNames();
    if (names.empty())
        throw UsageError(std::string("no preset \"") + name + "\": the " +
                         vodrin::host::formatTitle(plugin.format()) + " plug-in " +
                         quoted(plugin.name()) + " has no factory presets" +
                         (plugin.format() == vodrin::host::PluginFormat::clap
                              ? " (CLAP offers hosts no preset list)"
                              : ""));
    // `found` doubles as the stop condition of both loops: an exact match ends the first and keeps
    // the second from running, so a preset differing only in case cannot displace it. Among
    // duplicates the first is taken.
    int found = -1;
    for (size_t i = 0; i < names.size() && found < 0; ++i)
        if (names[i] == name) found = static_cast<int>(i);
    for (size_t i = 0; i < names.size() && found < 0; ++i)
        if (lower(names[i]) == lower(name)) found = static_cast<int>(i);
    if (found < 0) {
        std::string list;
        for (const std::string& preset : names) list += (list.empty() ? "" : ", ") + quoted(preset);
        throw UsageError("no preset \"" + name + "\"; the plug-in's presets are: " + list +
                         didYouMean(name, names));
    }
    // The position in presetNames() is the index handed to loadPreset, so the list must not be
    // reordered or filtered before this.
    if (!plugin.loadPreset(found))
        throw HostError("the plug-in refused to load its preset " + quoted(names[found]));
}

// Settings are applied one by one, each name being looked up just before its use. When one throws,
// those before it have already taken effect.
void applyParameters(HostedPlugin& plugin, const std::vector<ParameterSetting>& settings) {
    for (const ParameterSetting& setting : settings) {
        const int index = parameterIndexFor(plugin, setting.name);
        if (setting.byText)
            setParameterByText(plugin, index, setting.text);
        else
            plugin.setParameter(index, setting.value);
    }
}

// The order is state, then preset, then parameters, going from the broadest change to the
// narrowest. Applying parameters earlier would let the chunk or preset overwrite them.
std::unique_ptr<HostedPlugin> openConfiguredPlugin(const PluginLocation& location,
                                                   const PluginOptions& options) {
    auto plugin = vodrin::host::openPlugin(location);
    // Found out before any work is done, not after a long render.
    if (!options.chunkOut.empty() && !plugin->hasState())
        throw HostError("the plug-in does not keep its state as a chunk; cannot save " +
                        options.chunkOut);
    if (!options.chunkIn.empty()) {
        const std::vector<uint8_t> chunk =
            readBinaryFile(options.chunkIn, vodrin::host::kMaxChunkBytes);
        // An empty file is reported as such before the plug-in or the identity check sees it.
        if (chunk.empty()) throw HostError("chunk file " + options.chunkIn + " is empty");
        if (!plugin->hasState())
            throw HostError("the plug-in does not keep its state as a chunk; cannot restore " +
                            options.chunkIn);
        // The identity check reads the VST 2.4 chunk's own marks; an LV2 state
        // names its plug-in and is refused by it when it is another's.
        if (!options.rawChunk && plugin->vst2() != nullptr) {
            // The file is compared with a state saved from the plug-in itself, so this must come
            // before restoreState, while that state is still its own. An empty answer means no
            // mismatch was found.
            const std::string mismatch = chunkMismatch(chunk, plugin->saveState());
            if (!mismatch.empty())
                throw HostError("--chunk " + options.chunkIn + " is not a chunk of this plug-in: " +
                                mismatch + "; --raw-chunk hands it over as it is");
        }
        if (!plugin->restoreState(chunk))
            throw HostError("the plug-in refused the chunk in " + options.chunkIn);
    }
    if (!options.preset.empty()) loadNamedPreset(*plugin, options.preset);
    applyParameters(*plugin, options.parameters);
    return plugin;
}

std::vector<std::string> settingLines(HostedPlugin& plugin) {
    std::vector<std::string> lines;
    for (int i = 0; i < plugin.parameterCount(); ++i) {
        // A normalised value such as 0.75 becomes "0.750000", eight characters; snprintf cuts
        // anything too long for the buffer.
        char value[32];
        std::snprintf(value, sizeof value, "%.6f", plugin.parameter(i));
        lines.push_back("setting: " + plugin.parameterInfo(i).name + " = " + shownValue(plugin, i) +
                        " (" + value + ")");
    }
    return lines;
}

// The null returned without --save-chunk can be passed on as it is, because saveChunk does nothing
// with a null target.
std::unique_ptr<ReplacedFile> chunkOutput(const PluginOptions& options) {
    if (options.chunkOut.empty()) return nullptr;
    return std::make_unique<ReplacedFile>(options.chunkOut);
}

// The state is taken at the time of this call, so it includes whatever changed since the plug-in
// was configured.
void saveChunk(HostedPlugin& plugin, ReplacedFile* target) {
    if (target) writeBinaryFile(*target, plugin.saveState());
}

}  // namespace vodrin::render
