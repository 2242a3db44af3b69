// SPDX-License-Identifier: ISC
// The CLAP plug-in's own interface: its descriptor and features, the
// extensions it offers, parameter flags and ranges, state through streams
// that move a few bytes a call, latency while active, audio ports.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Checks.h"
#include "ClapHostedPlugin.h"

namespace vodrin::validate {

namespace {

using namespace clap;

// Gives null both for a null plug-in and for one of another format, so callers need a single test
// for either case.
host::ClapHostedPlugin* asClap(host::HostedPlugin* plugin) {
    return dynamic_cast<host::ClapHostedPlugin*>(plugin);
}

const char* const kMainFeatures[] = {"instrument", "audio-effect", "note-effect", "note-detector",
                                     "analyzer"};

void checkDescriptor(CheckContext& context, host::ClapHostedPlugin& plugin) {
    const std::string test = "clap.descriptor";
    context.sink().begin(test);
    const auto& d = plugin.instance().description();
    Findings findings;
    if (d.id.empty()) findings.add("the descriptor has no ID");
    if (d.name.empty()) findings.add("the descriptor has no name");
    // The library's helper accepts major version 1 and above, so this reports descriptors built
    // against a 0.x interface.
    if (!clap_version_is_compatible(d.version))
        findings.add("the descriptor's CLAP version " + std::to_string(d.version.major) + "." +
                     std::to_string(d.version.minor) + " is not 1.x");
    bool main = false;
    std::string features;
    for (const std::string& feature : d.features) {
        // One exact match with the main list is enough. Further features are fine and appear only
        // in the text, which serves both the finding and the passing report.
        for (const char* known : kMainFeatures) main = main || feature == known;
        features += (features.empty() ? "" : ", ") + feature;
    }
    if (!main) findings.add("no main feature (audio-effect, instrument, ...) among: " + features);
    findings.reportTo(context.sink(), test,
                      quoted(d.id) + " " + quoted(d.name) + " by " + quoted(d.vendor) +
                          ", features " + features);
}

void checkExtensions(CheckContext& context, host::ClapHostedPlugin& plugin) {
    const std::string test = "clap.extensions";
    context.sink().begin(test);
    const char* const known[] = {CLAP_EXT_AUDIO_PORTS,   CLAP_EXT_NOTE_PORTS,
                                 CLAP_EXT_PARAMS,        CLAP_EXT_STATE,
                                 CLAP_EXT_LATENCY,       CLAP_EXT_TAIL,
                                 CLAP_EXT_RENDER,        CLAP_EXT_GUI,
                                 CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_POSIX_FD_SUPPORT};
    // This list is only for the report. A missing extension counts as a finding only where one of
    // the tests below says so.
    std::string offered;
    for (const char* id : known)
        if (plugin.instance().extension(id) != nullptr)
            offered += (offered.empty() ? "" : ", ") + std::string(id);
    Findings findings;
    // A plug-in that returns a pointer for any ID would lead a host to call through a structure of
    // the wrong type, so a made-up ID must give null.
    if (plugin.instance().extension("vodrin.no-such-extension") != nullptr)
        findings.add("an unknown extension ID is answered");
    if (plugin.instance().extension(CLAP_EXT_AUDIO_PORTS) == nullptr)
        findings.add("no audio-ports extension: hosts assume no audio at all");
    const bool hasGui = plugin.instance().extension(CLAP_EXT_GUI) != nullptr;
    // Either of the two extensions will do, as each gives an editor a way to be called back from
    // the host's event loop.
    if (hasGui && plugin.instance().extension(CLAP_EXT_TIMER_SUPPORT) == nullptr &&
        plugin.instance().extension(CLAP_EXT_POSIX_FD_SUPPORT) == nullptr)
        findings.add("a gui with neither timer nor fd support: an embedded X11 editor gets no "
                     "events");
    findings.reportTo(context.sink(), test, "offers " + offered);
}

void checkParameters(CheckContext& context, host::ClapHostedPlugin& plugin) {
    const std::string test = "clap.params";
    context.sink().begin(test);
    auto& clap = plugin.instance();
    Findings findings;
    std::set<clap_id> ids;
    int bypasses = 0;
    for (const clap_param_info& p : plugin.rawParameters()) {
        const std::string name = quoted(p.name);
        if (p.id == CLAP_INVALID_ID) findings.add(name + " has the invalid ID");
        // insert() reports false when the ID is already in the set. Hosts address parameters by
        // ID, so a repeated one makes two parameters indistinguishable.
        if (!ids.insert(p.id).second) findings.add(name + " repeats ID " + std::to_string(p.id));
        if (p.name[0] == 0) findings.add("parameter " + std::to_string(p.id) + " has no name");
        // Equal limits are accepted. The finite tests catch NaN and infinities, and a parameter
        // without a proper range leaves the loop here, because every test below compares against
        // these limits.
        if (!std::isfinite(p.min_value) || !std::isfinite(p.max_value) ||
            !(p.min_value <= p.max_value)) {
            findings.add(name + " has no proper range");
            continue;
        }
        // Written as a negated \"inside\" test so that a NaN default, for which both comparisons
        // are false, is reported too.
        if (!(p.default_value >= p.min_value && p.default_value <= p.max_value))
            findings.add(name + "'s default lies outside its range");
        const bool stepped = (p.flags & CLAP_PARAM_IS_STEPPED) != 0;
        // A stepped parameter takes whole values only, so its limits and default must equal their
        // own floor: a range of 0 to 3 with a default of 1.5 is reported.
        if (stepped &&
            (p.min_value != std::floor(p.min_value) || p.max_value != std::floor(p.max_value) ||
             p.default_value != std::floor(p.default_value)))
            findings.add(name + " is stepped but its range or default is not whole");
        if ((p.flags & CLAP_PARAM_IS_BYPASS) != 0) {
            ++bypasses;
            if (!stepped || p.min_value != 0.0 || p.max_value != 1.0)
                findings.add(name + " is the bypass but not a 0/1 stepped parameter");
        }
        // NaN stands for \"nothing delivered\": if get_value claims success without storing a
        // number, the negated range test below still reports it.
        double value = NAN;
        if (!clap.value(p.id, value))
            findings.add(name + ": get_value refused");
        else if (!(value >= p.min_value && value <= p.max_value))
            findings.add(name + "'s value lies outside its range");
        // Every text reads back as a value that shows the same text.
        for (double v : {p.min_value, p.default_value, p.max_value}) {
            // The texts are compared and not the numbers, because display rounding loses digits.
            // If 0.3333 shows as \"33 %\" and reads back as 0.33, that is fine as long as 0.33
            // shows as \"33 %\" again. Both limits and the default are tried.
            const std::string text = clap.valueText(p.id, v);
            double back = NAN;
            if (text.empty()) {
                findings.add(name + ": no text for " + std::to_string(v));
            } else if (!clap.textValue(p.id, text, back)) {
                findings.add(name + ": its own text " + quoted(text) + " is refused");
            } else if (clap.valueText(p.id, back) != text) {
                findings.add(name + ": " + quoted(text) + " reads back as " +
                             quoted(clap.valueText(p.id, back)));
            }
        }
    }
    // Having no bypass is fine. Only parameters with a proper range reach the counter.
    if (bypasses > 1) findings.add(std::to_string(bypasses) + " parameters are the bypass");
    findings.reportTo(context.sink(), test,
                      std::to_string(plugin.rawParameters().size()) +
                          " parameters: unique IDs, proper ranges and defaults, texts read back" +
                          (bypasses == 1 ? ", one bypass" : ""));
}

// Lists the values in rawParameters() order, so two instances can be compared element by element.
// A value that could not be read stays NaN, and as NaN equals nothing, such a list never matches
// another and the failed read shows up as a difference.
std::vector<double> plainValues(host::ClapHostedPlugin& plugin) {
    std::vector<double> values;
    for (const clap_param_info& p : plugin.rawParameters()) {
        double v = NAN;
        plugin.instance().value(p.id, v);
        values.push_back(v);
    }
    return values;
}

// Values away from the defaults, saved through a stream that takes one
// byte a call and loaded into a fresh instance through one that gives
// seven; a cut state is refused or harmless, and a refused one changes nothing.
void checkStateStreams(CheckContext& context) {
    const std::string test = "clap.state";
    context.sink().begin(test);
    // Source and target are separate instances, so values found in the target after loading come
    // from the state and not from shared memory of the edits.
    auto sourceHost = context.hosted(test);
    auto targetHost = context.hosted(test);
    host::ClapHostedPlugin* source = asClap(sourceHost.get());
    host::ClapHostedPlugin* target = asClap(targetHost.get());
    if (source == nullptr || target == nullptr) return;
    if (!source->hasState()) {
        context.sink().skip(test, "the plug-in offers no state extension");
        return;
    }
    Random random = context.random(test);
    for (int i = 0; i < source->parameterCount(); ++i)
        if (!source->parameterInfo(i).readOnly) source->setParameter(i, random.unit());
    std::vector<uint8_t> whole, piecewise;
    Findings findings;
    // The unlimited save is the reference for everything below. If it fails or is empty there is
    // nothing to compare, so this ends the test instead of adding a finding.
    if (!source->instance().saveState(whole) || whole.empty()) {
        context.sink().fail(test, "state.save failed or wrote nothing");
        return;
    }
    // No parameter is touched between the two saves, so the bytes must be identical. A difference
    // points to a plug-in that ignores how many bytes the stream accepted in each call.
    if (!source->instance().saveState(piecewise, 1))
        findings.add("state.save fails on a stream that takes one byte a call");
    else if (piecewise != whole)
        findings.add("a stream that takes one byte a call gets other bytes");
    // The values are compared as exact doubles, so a state format that rounds them is reported as
    // well.
    if (!target->instance().loadState(whole, 7))
        findings.add("state.load refuses the plug-in's own state given seven bytes a call");
    else if (plainValues(*target) != plainValues(*source))
        findings.add("the values after loading are not the saved ones");
    // A third instance is needed because the target has already taken the full state, and loading
    // half of the same state there could hide a change.
    auto freshHost = context.hosted(test);
    host::ClapHostedPlugin* fresh = asClap(freshHost.get());
    if (fresh != nullptr) {
        const std::vector<double> before = plainValues(*fresh);
        // Keeps the first half, rounded down: 301 bytes become 150.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
        // The load runs first, and the values are compared with the earlier copy only if it was
        // refused. An accepted cut state is not examined further, but it has been through the
        // plug-in's parser.
        if (!fresh->instance().loadState(cut, 3) && plainValues(*fresh) != before)
            findings.add("a refused cut state changed the values");
    }
    findings.reportTo(context.sink(), test,
                      std::to_string(whole.size()) +
                          "-byte state saved a byte a call, loaded seven a call into a fresh "
                          "instance with every value; a cut state changes nothing");
}

void checkLatency(CheckContext& context, host::ClapHostedPlugin& plugin) {
    const std::string test = "clap.latency";
    context.sink().begin(test);
    const auto* latency =
        static_cast<const clap_plugin_latency*>(plugin.instance().extension(CLAP_EXT_LATENCY));
    if (latency == nullptr) {
        context.sink().pass(test, "no latency extension: no latency");
        return;
    }
    // The latency is the active plug-in's to say.
    if (!plugin.prepare(48000.0, 512)) {
        context.sink().fail(test, "activate refused 48 kHz, 512 frames");
        return;
    }
    // Read between prepare and release, while the plug-in is active. It is released before the
    // number is judged, so both outcomes leave the shared instance inactive for the checks that
    // follow.
    const uint32_t samples = latency->get(plugin.instance().plugin());
    plugin.release();
    // The limit is ten seconds at 48 kHz: 480000 samples still pass, 480001 fail.
    if (samples > 48000u * 10u)
        context.sink().fail(test,
                            "an implausible latency of " + std::to_string(samples) + " samples");
    else
        context.sink().pass(test, std::to_string(samples) + " samples while active");
}

// Called once per side. The ID set and the main count are local, so an input and an output may
// share an ID, while findings and summary are passed in and grow over both calls.
void checkPortsOf(host::ClapHostedPlugin& plugin, const clap_plugin_audio_ports& ports,
                  bool isInput, Findings& findings, std::string& summary) {
    const clap_plugin* p = plugin.instance().plugin();
    const uint32_t count = ports.count(p, isInput);
    const std::string side = isInput ? "input" : "output";
    std::set<clap_id> ids;
    std::vector<clap_id> pairs;
    int mains = 0;
    // The cap of 1024 keeps an absurd count from the plug-in, such as 4294967295, from holding the
    // loop for billions of calls.
    for (uint32_t i = 0; i < count && i < 1024; ++i) {
        // Starts zeroed, so a field the plug-in leaves out has a defined value: a channel count of
        // 0 is reported and a null port type is handled below.
        clap_audio_port_info info{};
        info.in_place_pair = CLAP_INVALID_ID;
        if (!ports.get(p, i, isInput, &info)) {
            findings.add(side + " port " + std::to_string(i) + " has no info");
            continue;
        }
        const std::string name = side + " port " + quoted(info.name);
        if (!ids.insert(info.id).second)
            findings.add(name + " repeats ID " + std::to_string(info.id));
        if (info.channel_count == 0) findings.add(name + " has no channels");
        // The port type may be null, and building a std::string from a null pointer is undefined,
        // so null becomes an empty type. Only mono and stereo imply a channel count; other types
        // are not judged.
        const std::string type = info.port_type != nullptr ? info.port_type : "";
        if ((type == CLAP_PORT_STEREO && info.channel_count != 2) ||
            (type == CLAP_PORT_MONO && info.channel_count != 1))
            findings.add(name + " is " + type + " with " + std::to_string(info.channel_count) +
                         " channels");
        // A main port has to be at index 0. If ports 0 and 1 both carry the flag, port 1 is
        // reported here and the count of two once more after the loop.
        if ((info.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0) {
            ++mains;
            if (i != 0) findings.add(name + " is the main port but not the first");
        }
        summary += (summary.empty() ? "" : ", ") + side + " " + std::to_string(info.channel_count) +
                   (type.empty() ? "" : " (" + type + ")");
    }
    if (mains > 1) findings.add(std::to_string(mains) + " main " + side + " ports");
}

void checkAudioPorts(CheckContext& context, host::ClapHostedPlugin& plugin) {
    const std::string test = "clap.audio-ports";
    context.sink().begin(test);
    const auto* ports = static_cast<const clap_plugin_audio_ports*>(
        plugin.instance().extension(CLAP_EXT_AUDIO_PORTS));
    // Only skipped here, because checkExtensions already reports the missing extension as a
    // finding.
    if (ports == nullptr) {
        context.sink().skip(test, "no audio-ports extension");
        return;
    }
    Findings findings;
    std::string summary;
    // Inputs go first, so a plain stereo effect reads \"input 2 (stereo), output 2 (stereo)\".
    checkPortsOf(plugin, *ports, true, findings, summary);
    checkPortsOf(plugin, *ports, false, findings, summary);
    findings.reportTo(context.sink(), test, summary.empty() ? "no ports" : summary);
}

}  // namespace

void runClapInterfaceChecks(CheckContext& context) {
    const std::string test = "clap.descriptor";
    // This owner must outlive the raw pointer taken from it below. The five checks that receive
    // that pointer share this instance, while checkStateStreams asks the context for its own,
    // because it changes parameters and loads states.
    auto plugin = context.hosted(test);
    host::ClapHostedPlugin* clap = asClap(plugin.get());
    if (clap == nullptr) return;
    checkDescriptor(context, *clap);
    checkExtensions(context, *clap);
    checkParameters(context, *clap);
    checkLatency(context, *clap);
    checkAudioPorts(context, *clap);
    checkStateStreams(context);
}

}  // namespace vodrin::validate
