// SPDX-License-Identifier: ISC
// vodrin-render info, params and chunk: what a plug-in says about itself.
#include <cmath>
#include <cstdio>
#include <string>

#include "Commands.h"
#include "FileIdentity.h"
#include "HostError.h"
#include "InspectOptions.h"
#include "PluginInstance.h"
#include "PluginSetup.h"
#include "ReplacedFile.h"
#include "VstNames.h"

namespace vodrin::render {

using namespace vodrin::host;

namespace {

// Prints what a plug-in reports about itself. Each command builds its usage text and passes
// inspect() a printing function; inspect() parses the options, checks the files, opens and
// prepares the plug-in, calls the printer, then releases the plug-in and hands it to saveChunk.
// The identity and parameter printers ask vst2() first and give the longer VST 2.4 report when it
// returns a pointer, else the lines common to the other formats. Errors leave as exceptions, since
// nothing here catches them.
std::unique_ptr<HostedPlugin> openForInspection(const InspectOptions& options,
                                                const PluginLocation& location) {
    auto plugin = openConfiguredPlugin(location, options.plugin);
    // Some plug-ins settle their latency only once rate and block size are known.
    if (!plugin->prepare(options.sampleRate, options.blockSize))
        throw HostError("the plug-in refused to process at the given rate and block size");
    return plugin;
}

// Quoted for printing, with control characters shown as '?'.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 there, count
    // as below 0x20 and turn into '?'. As unsigned it is 195 and passes through unchanged.
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out + "\"";
}

void printVst2Identity(PluginInstance& plugin) {
    std::printf("plug-in:        %s (entry %s)\n", plugin.library().path().c_str(),
                plugin.library().entryName().c_str());
    std::printf("effect name:    %s\n", quoted(plugin.effectName()).c_str());
    std::printf("vendor:         %s\n", quoted(plugin.vendorString()).c_str());
    std::printf("product:        %s\n", quoted(plugin.productString()).c_str());
    std::printf("vendor version: %d\n", plugin.vendorVersion());
    // The same ID in two forms, as text and as a hex word; the flags below are likewise given by
    // name and in hex.
    std::printf("unique ID:      '%s' (%s)\n", fourCCText(plugin.uniqueId()).c_str(),
                hexWord(plugin.uniqueId()).c_str());
    std::printf("version:        %d\n", plugin.version());
    // Asked for once, so that the name and the number printed come from the same answer.
    const VstInt32 category = plugin.category();
    std::printf("category:       %s (%d)\n", categoryName(category).c_str(), category);
    std::printf("VST version:    %d\n", plugin.vstVersion());
    std::printf("flags:          %s (%s)\n", effectFlagNames(plugin.flags()).c_str(),
                hexWord(plugin.flags()).c_str());
    std::printf("inputs:         %d\n", plugin.numInputs());
    std::printf("outputs:        %d\n", plugin.numOutputs());
    std::printf("programs:       %d\n", plugin.numPrograms());
    std::printf("program name:   %s\n", quoted(plugin.programName()).c_str());
    std::printf("parameters:     %d\n", plugin.numParams());
    std::printf("latency:        %d samples\n", plugin.initialDelay());
    std::printf("tail:           %d samples\n", plugin.tailSize());
}

// What every format says, in the same lines for each.
void printIdentity(HostedPlugin& plugin) {
    // Returning the void call ends the function here, so none of the common lines follow the VST
    // 2.4 report.
    if (PluginInstance* vst2 = plugin.vst2()) return printVst2Identity(*vst2);
    std::printf("plug-in:        %s\n", plugin.location().c_str());
    std::printf("format:         %s\n", formatTitle(plugin.format()));
    std::printf("name:           %s\n", quoted(plugin.name()).c_str());
    std::printf("vendor:         %s\n", quoted(plugin.vendor()).c_str());
    std::printf("version:        %s\n", quoted(plugin.versionText()).c_str());
    std::printf("identity:       %s\n", plugin.identity().c_str());
    std::printf("inputs:         %d\n", plugin.inputCount());
    std::printf("outputs:        %d\n", plugin.outputCount());
    std::printf("presets:        %zu\n", plugin.presetNames().size());
    std::printf("parameters:     %d\n", plugin.parameterCount());
    std::printf("double:         %s\n", plugin.supportsDouble() ? "yes" : "no");
    std::printf("latency:        %d samples\n", plugin.latencySamples());
    std::printf("tail:           %d samples\n", plugin.tailSamples());
}

// The line is built up piece by piece. It starts with the same fields in the same layout as in
// printVst2Parameters, so one reader can take both; the extras follow only where the parameter has
// them, and the newline comes last.
void printHostedParameters(HostedPlugin& plugin) {
    for (int i = 0; i < plugin.parameterCount(); ++i) {
        const HostedParameterInfo info = plugin.parameterInfo(i);
        std::printf("param %d: name=%s label=%s display=%s value=%.6f automatable=%s", i,
                    quoted(info.name).c_str(), quoted(info.unit).c_str(),
                    quoted(plugin.parameterDisplay(i)).c_str(), plugin.parameter(i),
                    info.automatable ? "yes" : "no");
        std::printf(" id=%s", quoted(info.id).c_str());
        // A default that is NaN or infinite is left out instead of being printed as "nan" or
        // "inf".
        if (std::isfinite(info.defaultValue)) std::printf(" default=%.6f", info.defaultValue);
        if (info.steps > 0) std::printf(" steps=%d", info.steps);
        if (info.readOnly) std::printf(" read-only");
        if (info.bypass) std::printf(" bypass");
        std::printf("\n");
    }
}

// Each parameter gets one line, and a second, indented one when the plug-in supplied properties
// for it.
void printVst2Parameters(PluginInstance& plugin) {
    for (VstInt32 i = 0; i < plugin.numParams(); ++i) {
        const ParameterInfo info = plugin.parameterInfo(i);
        std::printf("param %d: name=%s label=%s display=%s value=%.6f automatable=%s\n", i,
                    quoted(info.name).c_str(), quoted(info.label).c_str(),
                    quoted(info.display).c_str(), static_cast<double>(info.value),
                    info.automatable ? "yes" : "no");
        // The line above has already been ended, so a parameter without properties is complete at
        // this point.
        if (!info.hasProperties) continue;
        const VstParameterProperties& p = info.properties;
        std::printf("  properties: flags=%s label=%s shortLabel=%s",
                    parameterFlagNames(p.flags).c_str(), quoted(p.label).c_str(),
                    quoted(p.shortLabel).c_str());
        // From here on a group of fields is printed only when its flag is set; the structure has
        // the fields either way, but only the flag says that the plug-in filled them in.
        if (p.flags & kVstParameterUsesIntegerMinMax)
            std::printf(" min=%d max=%d", p.minInteger, p.maxInteger);
        if (p.flags & kVstParameterUsesFloatStep)
            std::printf(" step=%g smallStep=%g largeStep=%g", static_cast<double>(p.stepFloat),
                        static_cast<double>(p.smallStepFloat),
                        static_cast<double>(p.largeStepFloat));
        if (p.flags & kVstParameterUsesIntStep)
            std::printf(" intStep=%d largeIntStep=%d", p.stepInteger, p.largeStepInteger);
        if (p.flags & kVstParameterSupportsDisplayIndex)
            std::printf(" displayIndex=%d", p.displayIndex);
        if (p.flags & kVstParameterSupportsDisplayCategory)
            std::printf(" category=%d (%s, %d parameters)", p.category,
                        quoted(p.categoryLabel).c_str(), p.numParametersInCategory);
        std::printf("\n");
    }
}

void printParameters(HostedPlugin& plugin) {
    if (PluginInstance* vst2 = plugin.vst2()) return printVst2Parameters(*vst2);
    printHostedParameters(plugin);
}

// Adds no newline after the dump, so the text ends just as hexDump ends it.
void printChunk(const std::vector<uint8_t>& chunk) {
    std::printf("chunk: %zu bytes\n%s", chunk.size(), hexDump(chunk).c_str());
}

// A command's usage: its own first lines, then the options the three share.
std::string inspectUsage(const char* command, const char* what) {
    // `what` has to end in a newline: the "\n" added after it then makes the blank line before the
    // shared text. The leading std::string makes every + a string concatenation.
    return std::string("Usage: vodrin-render ") + command + " [PLUGIN] [OPTIONS]\n" + what +
           "\n"
           "The plug-in is loaded, configured (--chunk, then --param) and prepared\n"
           "at --rate and --block first. PLUGIN is a VST 2.4 .so, a VST3 or LV2\n"
           "bundle, an LV2 URI or a plug-in's name in the standard folders;\n"
           "without PLUGIN it is ~/.vst/vodrin-filter.so, then the one in the build tree.\n"
           "\n" +
           formatOptions(inspectOptionTable());
}

// The course all the commands share. Print is a template parameter so that a lambda and a plain
// function such as printParameters both fit; it is called once, with the plug-in prepared and not
// yet released.
template <typename Print>
int inspect(int argc, char** argv, const std::string& usage, Print print) {
    const InspectOptions options = parseInspectOptions(argc, argv);
    // Answered before the plug-in is resolved, so --help works where none is installed. The whole
    // command line has been parsed by then, so a malformed option is still reported first.
    if (options.help) {
        std::fputs(usage.c_str(), stdout);
        return kExitOk;
    }
    const PluginLocation location = resolvePlugin(options.plugin.plugin);
    std::vector<FileUse> reads = {{"the plug-in", location.path}};
    // The chunk to read joins the list only when one was given, while --save-chunk is passed on
    // even when its path is empty.
    if (!options.plugin.chunkIn.empty()) reads.push_back({"--chunk", options.plugin.chunkIn});
    // Done before the plug-in is opened, so an exception from the file checks ends the command
    // without any plug-in code having run.
    checkFileUses(reads, {{"--save-chunk", options.plugin.chunkOut}});
    // Declared ahead of `plugin` and therefore destroyed after it, so the pointer given to
    // saveChunk stays valid to the end.
    const std::unique_ptr<ReplacedFile> chunkFile = chunkOutput(options.plugin);
    auto plugin = openForInspection(options, location);
    print(*plugin);
    // Output to a pipe or file waits in the stdio buffer. Flushing now gets the report out even if
    // the plug-in crashes in release() or while its chunk is saved.
    std::fflush(stdout);
    plugin->release();
    // The plug-in object must outlive release(), because its chunk is saved only here, after the
    // printing.
    saveChunk(*plugin, chunkFile.get());
    return kExitOk;
}

}  // namespace

int infoCommand(int argc, char** argv) {
    const std::string usage = inspectUsage(
        "info", "Prints what the plug-in says about itself: identity, flags, channels,\n"
                "programs, latency and tail, every parameter (as params does) and its\n"
                "state chunk in hex (as chunk does).\n");
    return inspect(argc, argv, usage, [](HostedPlugin& plugin) {
        printIdentity(plugin);
        printParameters(plugin);
        // The state is asked for only when the plug-in keeps one; the other branch still prints a
        // chunk line, so a reader can tell "no state" from a report cut short.
        if (plugin.hasState())
            printChunk(plugin.saveState());
        else
            std::printf("chunk: none (the plug-in keeps no state chunk)\n");
    });
}

int paramsCommand(int argc, char** argv) {
    const std::string usage = inspectUsage(
        "params", "Prints every parameter: its index, name, label, display text, value and\n"
                  "whether it is automatable, and the properties the plug-in gives for it.\n");
    return inspect(argc, argv, usage, printParameters);
}

int chunkCommand(int argc, char** argv) {
    const std::string usage = inspectUsage(
        "chunk", "Prints the plug-in's state chunk (its whole state, as a host saves it) in\n"
                 "hex; --save-chunk also stores it in a file.\n");
    return inspect(argc, argv, usage, [](HostedPlugin& plugin) { printChunk(plugin.saveState()); });
}

int presetsCommand(int argc, char** argv) {
    const std::string usage =
        inspectUsage("presets", "Prints the plug-in's factory presets (VST 2.4 programs, the VST3\n"
                                "program list, LV2 presets), one a line with its index.\n");
    return inspect(argc, argv, usage, [](HostedPlugin& plugin) {
        const std::vector<std::string> names = plugin.presetNames();
        // Indexes count from 0, in the order presetNames() gives.
        for (size_t i = 0; i < names.size(); ++i)
            std::printf("preset %zu: %s\n", i, quoted(names[i]).c_str());
        // With no names the loop prints nothing, so this line shows that the list was read and is
        // empty.
        if (names.empty()) std::printf("presets: none\n");
    });
}

}  // namespace vodrin::render
