// SPDX-License-Identifier: ISC
#include "PluginSetup.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "BinaryFile.h"
#include "ChunkIdentity.h"
#include "HostError.h"
#include "ParameterText.h"
#include "ReplacedFile.h"
#include "SelfLocation.h"
#include "Spelling.h"
#include "UsageError.h"

namespace vodrin::render {

using vodrin::host::HostError;
using vodrin::host::PluginInstance;

namespace {

bool fileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string resolvePluginPath(const std::string& given) {
    if (!given.empty()) return given;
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
    for (const std::string& candidate : candidates)
        if (fileExists(candidate)) return candidate;
    throw UsageError("no plug-in given (--plugin FILE) and no " + file +
                     " in ~/.vst, /usr/local/lib/vst or /usr/lib/vst");
}

std::string parameterNameList(PluginInstance& plugin) {
    std::string list;
    for (VstInt32 i = 0; i < plugin.numParams(); ++i) {
        if (!list.empty()) list += ", ";
        list += std::to_string(i) + " \"" + plugin.parameterName(i) + "\"";
    }
    return list.empty() ? "none" : list;
}

VstInt32 parameterIndexFor(PluginInstance& plugin, const std::string& name) {
    const VstInt32 index = plugin.findParameter(name);
    if (index >= 0) return index;
    std::vector<std::string> names;
    for (VstInt32 i = 0; i < plugin.numParams(); ++i) names.push_back(plugin.parameterName(i));
    const std::string nearest = nearestWord(name, names);
    throw UsageError("unknown parameter \"" + name + "\"" +
                     (nearest.empty() ? "" : " (did you mean \"" + nearest + "\"?)") +
                     "; the plug-in's parameters are: " + parameterNameList(plugin));
}

void applyParameters(PluginInstance& plugin, const std::vector<ParameterSetting>& settings) {
    for (const ParameterSetting& setting : settings) {
        const VstInt32 index = parameterIndexFor(plugin, setting.name);
        if (setting.byText)
            setParameterByText(plugin, index, setting.text);
        else
            plugin.setParameter(index, setting.value);
    }
}

std::unique_ptr<PluginInstance> openConfiguredPlugin(const std::string& path,
                                                     const PluginOptions& options) {
    auto plugin = PluginInstance::load(path);
    plugin->open();
    // Found out before any work is done, not after a long render.
    if (!options.chunkOut.empty() && !plugin->hasFlag(effFlagsProgramChunks))
        throw HostError("the plug-in does not keep its state as a chunk; cannot save " +
                        options.chunkOut);
    if (!options.chunkIn.empty()) {
        const std::vector<uint8_t> chunk =
            readBinaryFile(options.chunkIn, vodrin::host::kMaxChunkBytes);
        if (chunk.empty()) throw HostError("chunk file " + options.chunkIn + " is empty");
        if (!plugin->hasFlag(effFlagsProgramChunks))
            throw HostError("the plug-in does not keep its state as a chunk; cannot restore " +
                            options.chunkIn);
        if (!options.rawChunk) {
            const std::string mismatch = chunkMismatch(chunk, plugin->getChunk(true));
            if (!mismatch.empty())
                throw HostError("--chunk " + options.chunkIn + " is not a chunk of this plug-in: " +
                                mismatch + "; --raw-chunk hands it over as it is");
        }
        if (!plugin->setChunk(chunk, true))
            throw HostError("the plug-in refused the chunk in " + options.chunkIn);
    }
    applyParameters(*plugin, options.parameters);
    return plugin;
}

std::vector<std::string> settingLines(PluginInstance& plugin) {
    std::vector<std::string> lines;
    for (VstInt32 i = 0; i < plugin.numParams(); ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%.6f", static_cast<double>(plugin.getParameter(i)));
        lines.push_back("setting: " + plugin.parameterName(i) + " = " + shownValue(plugin, i) +
                        " (" + value + ")");
    }
    return lines;
}

std::unique_ptr<ReplacedFile> chunkOutput(const PluginOptions& options) {
    if (options.chunkOut.empty()) return nullptr;
    return std::make_unique<ReplacedFile>(options.chunkOut);
}

void saveChunk(PluginInstance& plugin, ReplacedFile* target) {
    if (target) writeBinaryFile(*target, plugin.getChunk(true));
}

}  // namespace vodrin::render
