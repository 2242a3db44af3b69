// SPDX-License-Identifier: ISC
#include "LV2Turtle.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "LV2HostUnits.h"
#include "LV2PortLayout.h"
#include "LV2Uris.h"
#include "QNPlugin.h"

namespace {

// Renders the effect's parameter model as three Turtle documents: a manifest, the plug-in's
// description with its ports and UI, and the factory presets. Each document starts with these
// prefixes, so a short name used further down needs its line here. The documents refer to each
// other by URI and port symbol, and those come from shared helpers so that both ends match. The
// small writers append to one stream and leave the last property of a block without a separator;
// whoever calls them closes the block. Texts go through turtleString and computed values through
// turtleNumber, which keep the output parseable.
const char* const PREFIXES = "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                             "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                             "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
                             "@prefix param: <http://lv2plug.in/ns/ext/parameters#> .\n"
                             "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
                             "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
                             "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                             "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                             "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                             "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
                             "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                             "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// Nothing is escaped, so the text must already be valid inside angle brackets. A plain file name
// such as "presets.ttl" works too: it is a relative reference, resolved against the place of the
// document that holds it.
std::string iri(const std::string& uri) {
    return "<" + uri + ">";
}

// There is no failure result, so callers pass only indexes below the parameter count.
QNParameterInfo infoOf(QNPlugin& plugin, int32_t index) {
    QNParameterInfo info;
    plugin.getParameterInfo(index, info);
    return info;
}

// Presets and UI notifications name a port by this symbol. It is the same field writeControlPort
// declares as lv2:symbol; a different source here would leave them pointing at no port.
std::string symbolOf(QNPlugin& plugin, int32_t index) {
    return infoOf(plugin, index).symbol;
}

// The LV2 unit of an effect's unit text, or empty. A unit text that says
// more than its symbol ("dB (+ highs up, - lows up)") becomes a unit of its
// own that renders the whole text.
std::string unitOf(const QNParameterInfo& info) {
    const std::string unit = info.unit;
    const size_t space = unit.find(' ');
    // Tested before the plain units, so a text with a space never reaches them. For "dB (+ highs
    // up, - lows up)" the space is at 2: the symbol becomes "dB", and a value of 3 renders as
    // "+3.0 dB (+ highs up, - lows up)".
    if (space != std::string::npos)
        return "[\n            a units:Unit ;\n            rdfs:label " + turtleString(unit) +
               " ;\n            units:symbol " + turtleString(unit.substr(0, space)) +
               " ;\n            units:render " + turtleString("%+.1f " + unit) + "\n        ]";
    // Exact, case-sensitive matches. Another text, or none, ends in the empty string, and
    // writeControlPort then leaves units:unit out.
    if (unit == "dB") return "units:db";
    if (unit == "Hz") return "units:hz";
    if (unit == "kHz") return "units:khz";
    if (unit == "ms") return "units:ms";
    if (unit == "s") return "units:s";
    if (unit == "%") return "units:pc";
    return "";
}

// The parameter index is also the port index. The range comes from LV2HostUnits, in the values the
// host sees, while the names, step count and automation flag come straight from the parameter
// info.
void writeControlPort(std::ostringstream& out, QNPlugin& plugin, LV2HostUnits& units,
                      int32_t index) {
    const LV2PortRange range = units.range(index);
    const QNParameterInfo info = infoOf(plugin, index);
    // Ends after lv2:maximum without a separator. Each optional property below brings its own
    // leading " ;", so whichever is written last leaves no dangling one.
    out << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << index << " ;\n"
        << "        lv2:symbol " << turtleString(info.symbol) << " ;\n"
        << "        lv2:name " << turtleString(info.name) << " ;\n"
        << "        lv2:default " << turtleNumber(range.defaultValue) << " ;\n"
        << "        lv2:minimum " << turtleNumber(range.minimum) << " ;\n"
        << "        lv2:maximum " << turtleNumber(range.maximum);
    if (range.toggled) out << " ;\n        lv2:portProperty lv2:toggled";
    if (range.integer) {
        out << " ;\n        lv2:portProperty lv2:integer";
        out << " ;\n        pprops:rangeSteps " << info.stepCount;
    }
    if (range.logarithmic) out << " ;\n        lv2:portProperty pprops:logarithmic";
    // A host should not automate it.
    if (!info.automatable) out << " ;\n        lv2:portProperty pprops:notAutomatic";
    const std::string unit = unitOf(info);
    // The unit may be a whole bracketed node spanning several lines, so it is inserted as Turtle
    // and not quoted.
    if (!unit.empty()) out << " ;\n        units:unit " << unit;
    out << "\n";
}

// Part n (0 major, 1 minor, 2 micro) of a version text such as "1.0.0"; 0
// where the text has no such part.
int versionPart(const char* versionText, int n) {
    // For "1.4.12" and n = 2, the first dot moves on to part 1 and the second drops the 4 and
    // moves on to part 2; the text then ends with 12, which is returned. "1.4" ends in part 1, so
    // n = 2 gives 0. A null text skips the loop and gives 0 as well.
    int part = 0;
    int value = 0;
    for (const char* c = versionText; c != nullptr && *c != '\0'; ++c) {
        if (*c == '.') {
            if (part == n) return value;
            ++part;
            value = 0;
        } else if (*c >= '0' && *c <= '9' && value < 100000) {
            // Digits are taken only while the value is below 100000, so it stops at 999999 at most
            // and cannot overflow an int. Characters other than digits and dots are skipped
            // without ending the part.
            value = value * 10 + (*c - '0');
        }
    }
    return part == n ? value : 0;
}

// The bypass as lv2:enabled: 1 processes, 0 gives the input delayed by the latency.
void writeEnabledPort(std::ostringstream& out, int32_t index) {
    // The default of 1.0 means that a host which never touches the port gets the processed signal.
    // The block stays open for lv2PluginTurtle to close.
    out << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << index << " ;\n"
        << "        lv2:symbol \"enabled\" ;\n"
        << "        lv2:name \"Enabled\" ;\n"
        << "        lv2:default 1.0 ;\n"
        << "        lv2:minimum 0.0 ;\n"
        << "        lv2:maximum 1.0 ;\n"
        << "        lv2:designation lv2:enabled ;\n"
        << "        lv2:portProperty lv2:toggled\n";
}

// The groups' own blocks, the audio ports and the main input and output properties all take the
// name from here, so a changed suffix stays consistent between them.
std::string groupUri(bool input) {
    return lv2PluginUri() + (input ? "#in" : "#out");
}

// The audio ports of one side as a port group: a stereo or mono group.
void writePortGroup(std::ostringstream& out, bool input, int32_t channels) {
    // Only one and two channels have a specific kind; 6 channels, for example, give the general
    // pg:Group. The caller skips a side with no channels.
    const char* kind =
        channels == 2 ? "pg:StereoGroup" : (channels == 1 ? "pg:MonoGroup" : "pg:Group");
    out << iri(groupUri(input)) << "\n"
        << "    a " << kind << " , " << (input ? "pg:InputGroup" : "pg:OutputGroup") << " ;\n"
        << "    lv2:symbol " << turtleString(input ? "in" : "out") << " ;\n"
        << "    rdfs:label " << turtleString(input ? "Input" : "Output") << " .\n\n";
}

// The group member designation of channel c of a stereo or mono group, or empty.
std::string channelDesignation(int32_t channel, int32_t channels) {
    // With more than two channels no position is claimed, and writeAudioPort then omits the
    // designation.
    if (channels == 1) return "pg:center";
    if (channels == 2) return channel == 0 ? "pg:left" : "pg:right";
    return "";
}

// index is the port's number in the whole plug-in, channel its place within its own side, counted
// from 0.
void writeAudioPort(std::ostringstream& out, bool input, int32_t index, int32_t channel,
                    int32_t channels) {
    const char* side = input ? "In" : "Out";
    // Channel 1 of a stereo output is "Out R", channel 2 of a four-channel input is "In 3", and a
    // mono port is just "In" or "Out".
    std::string name = side;
    if (channels == 2) name += channel == 0 ? " L" : " R";
    if (channels > 2) name += " " + std::to_string(channel + 1);
    out << "        a lv2:AudioPort , " << (input ? "lv2:InputPort" : "lv2:OutputPort") << " ;\n"
        << "        lv2:index " << index << " ;\n"
        << "        lv2:symbol " << turtleString(lv2AudioSymbol(input, channel, channels)) << " ;\n"
        << "        lv2:name " << turtleString(name);
    out << " ;\n        pg:group " << iri(groupUri(input));
    const std::string designation = channelDesignation(channel, channels);
    if (!designation.empty()) out << " ;\n        lv2:designation " << designation;
    // A mono host connects the first channel only.
    if (channel > 0) out << " ;\n        lv2:portProperty lv2:connectionOptional";
    out << "\n";
}

}  // namespace

// Nine significant digits are enough to tell any two floats apart, so the text reads back exactly:
// 0.1f becomes 0.100000001.
std::string turtleNumber(float value) {
    // Infinity and NaN would print as words, which are not Turtle numbers.
    if (!std::isfinite(value)) return "0.0";
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string number = text;
    // A whole number gets a fraction so that it reads as a decimal and not an integer: "20000"
    // becomes "20000.0". One with an exponent, such as "1e+10", is already a valid double and
    // stays as it is.
    if (number.find_first_of(".e") == std::string::npos) number += ".0";
    return number;
}

std::string turtleString(const std::string& text) {
    std::string literal = "\"";
    for (char c : text) {
        // Quotes and backslashes get a backslash in front and are then copied by the common line
        // below. A line break is replaced altogether, since a literal in single quotes marks
        // cannot span lines.
        if (c == '"' || c == '\\') literal += '\\';
        if (c == '\n') {
            literal += "\\n";
            continue;
        }
        literal += c;
    }
    return literal + "\"";
}

// Hosts read the manifest first to find out what a bundle holds, so it carries just types,
// binaries and links; rdfs:seeAlso leads to the documents with the details.
std::string lv2ManifestTurtle(const LV2BundleFiles& files,
                              const std::vector<LV2PresetDescription>& presets, bool hasEditor) {
    std::ostringstream out;
    out << PREFIXES;
    out << iri(lv2PluginUri()) << "\n    a lv2:Plugin ;\n    lv2:binary " << iri(files.pluginBinary)
        << " ;\n    rdfs:seeAlso " << iri(files.pluginData) << " .\n";
    if (hasEditor)
        out << "\n"
            << iri(lv2UiUri()) << "\n    a ui:X11UI ;\n    ui:binary " << iri(files.uiBinary)
            << " ;\n    rdfs:seeAlso " << iri(files.pluginData) << " .\n";
    // A preset is only announced here. Its label and values are in the preset document under the
    // same URI, which lv2PresetUri makes from the name in both places.
    for (const LV2PresetDescription& preset : presets) {
        out << "\n"
            << iri(lv2PresetUri(preset.name)) << "\n    a pset:Preset ;\n    lv2:appliesTo "
            << iri(lv2PluginUri()) << " ;\n    rdfs:seeAlso " << iri(files.presetData) << " .\n";
    }
    return out.str();
}

// Port numbers are taken from LV2PortLayout and written out for each port, so the order of the
// blocks in the text does not decide the numbering.
std::string lv2PluginTurtle(QNPlugin& plugin, LV2HostUnits& units, bool hasEditor) {
    const QNPluginIdentity& identity = plugin.getIdentity();
    const LV2PortLayout layout = LV2PortLayout::of(plugin);
    const std::string pluginClass = lv2PluginClass(plugin);
    const std::string summary = plugin.getShortDescription();
    std::ostringstream out;
    out << PREFIXES;
    if (layout.inputs > 0) writePortGroup(out, true, layout.inputs);
    if (layout.outputs > 0) writePortGroup(out, false, layout.outputs);
    // An empty class or summary drops its whole fragment, separator included. Features are listed
    // as optional, so a host that offers none of them may still load the plug-in.
    out << iri(lv2PluginUri()) << "\n"
        << "    a lv2:Plugin" << (pluginClass.empty() ? "" : " , lv2:" + pluginClass)
        << " , doap:Project ;\n"
        << "    doap:name " << turtleString(identity.name)
        << " ;\n"
        // Everything built from this tree is under the ISC licence (LICENSE).
        << "    doap:license <http://opensource.org/licenses/isc> ;\n"
        << "    doap:maintainer [ foaf:name " << turtleString(identity.vendor) << " ] ;\n"
        << (summary.empty() ? ""
                            : "    doap:shortdesc " + turtleString(summary) +
                                  " ;\n    rdfs:comment " + turtleString(summary) + " ;\n")
        << "    lv2:minorVersion " << versionPart(identity.versionText, 1) << " ;\n"
        << "    lv2:microVersion " << versionPart(identity.versionText, 2) << " ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options ;\n"
        << "    opts:supportedOption bufsz:maxBlockLength , bufsz:nominalBlockLength ;\n"
        << "    lv2:extensionData state:interface ;\n";
    if (hasEditor) out << "    ui:ui " << iri(lv2UiUri()) << " ;\n";
    if (layout.inputs > 0) out << "    pg:mainInput " << iri(groupUri(true)) << " ;\n";
    if (layout.outputs > 0) out << "    pg:mainOutput " << iri(groupUri(false)) << " ;\n";
    out << "    lv2:port [\n";
    // The separator follows each parameter because the latency port always comes next, even when
    // there are no parameters. The ports after latency may be absent, so they write the separator
    // in front instead.
    for (int32_t i = 0; i < layout.parameters; ++i) {
        writeControlPort(out, plugin, units, i);
        out << "    ] , [\n";
    }
    // Read once from the instance at hand and used as both default and maximum: a latency of 64
    // frames gives a range of 0.0 to 64.0.
    const std::string latency = turtleNumber(static_cast<float>(plugin.getLatency()));
    out << "        a lv2:OutputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << layout.latency << " ;\n"
        << "        lv2:symbol \"latency\" ;\n"
        << "        lv2:name \"Latency\" ;\n"
        << "        lv2:default " << latency << " ;\n"
        << "        lv2:minimum 0.0 ;\n"
        << "        lv2:maximum " << latency << " ;\n"
        << "        lv2:designation lv2:latency ;\n"
        << "        lv2:portProperty lv2:reportsLatency , lv2:integer ;\n"
        << "        units:unit units:frame\n";
    for (int32_t c = 0; c < layout.inputs; ++c) {
        out << "    ] , [\n";
        writeAudioPort(out, true, layout.firstInput + c, c, layout.inputs);
    }
    for (int32_t c = 0; c < layout.outputs; ++c) {
        out << "    ] , [\n";
        writeAudioPort(out, false, layout.firstOutput + c, c, layout.outputs);
    }
    // A negative index means the layout has no such port.
    if (layout.enabled >= 0) {
        out << "    ] , [\n";
        writeEnabledPort(out, layout.enabled);
    }
    out << "    ] .\n";
    // The plug-in's own description is already closed with a full stop here, so the text is
    // complete without the UI.
    if (!hasEditor) return out.str();

    // The X11 UI: embedded in the host's window and idled by the host. It
    // uses ui:resize when a host offers it, but does not list it: the
    // feature is deprecated.
    out << "\n"
        << iri(lv2UiUri()) << "\n"
        << "    a ui:X11UI ;\n"
        << "    lv2:requiredFeature ui:idleInterface , ui:parent ;\n"
        << "    lv2:optionalFeature ui:touch , urid:map , opts:options ;\n"
        << "    opts:supportedOption param:sampleRate ;\n"
        << "    lv2:extensionData ui:idleInterface";
    // Asks the host to report changes of each parameter port to the UI as plain floats, the form
    // LV2UIAdapter::portEvent accepts.
    for (int32_t i = 0; i < layout.parameters; ++i) {
        out << " ;\n    ui:portNotification [\n        ui:plugin " << iri(lv2PluginUri())
            << " ;\n        lv2:symbol " << turtleString(symbolOf(plugin, i))
            << " ;\n        ui:protocol ui:floatProtocol\n    ]";
    }
    // The window's curve shows the bypass.
    if (layout.enabled >= 0)
        out << " ;\n    ui:portNotification [\n        ui:plugin " << iri(lv2PluginUri())
            << " ;\n        lv2:symbol \"enabled\" ;\n        ui:protocol ui:floatProtocol\n    ]";
    out << " .\n";
    return out.str();
}

// Stored values are normalised, but pset:value must be in the port's own range, so each one goes
// through units.toHost.
std::string lv2PresetTurtle(QNPlugin& plugin, LV2HostUnits& units,
                            const std::vector<LV2PresetDescription>& presets) {
    std::ostringstream out;
    out << PREFIXES;
    for (const LV2PresetDescription& preset : presets) {
        out << iri(lv2PresetUri(preset.name)) << "\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo " << iri(lv2PluginUri()) << " ;\n"
            << "    rdfs:label " << turtleString(preset.name);
        // The position in the list is the parameter index, so the values must keep parameter
        // order.
        for (size_t i = 0; i < preset.values.size(); ++i) {
            const int32_t index = static_cast<int32_t>(i);
            out << " ;\n    lv2:port [\n        lv2:symbol "
                << turtleString(symbolOf(plugin, index)) << " ;\n        pset:value "
                << turtleNumber(units.toHost(index, preset.values[i])) << "\n    ]";
        }
        out << " .\n\n";
    }
    return out.str();
}

// Each preset must supply at least getParameterCount() values, as that many are copied from its
// pointer. Without presets the list is empty, the manifest announces none and the preset document
// holds only its prefixes.
std::vector<LV2PresetDescription> lv2FactoryPresets(QNPlugin& plugin) {
    std::vector<LV2PresetDescription> presets;
    for (int32_t p = 0; p < plugin.getPresetCount(); ++p) {
        const float* values = plugin.getPresetValues(p);
        presets.push_back({plugin.getPresetName(p),
                           std::vector<float>(values, values + plugin.getParameterCount())});
    }
    return presets;
}
