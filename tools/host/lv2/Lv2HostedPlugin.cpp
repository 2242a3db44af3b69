// SPDX-License-Identifier: ISC
#include "Lv2HostedPlugin.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HostError.h"

namespace vodrin::host {

namespace {

constexpr const char* kRdfsLabel = "http://www.w3.org/2000/01/rdf-schema#label";
constexpr const char* kFoafName = "http://xmlns.com/foaf/0.1/name";
constexpr const char* kStateUri = "urn:vodrin-render:state";
// Room for what a plug-in writes to an atom output in one block.
constexpr size_t kAtomBufferBytes = 64 * 1024;

// The symbols of the units of the LV2 units vocabulary hosts meet most.
std::string unitSymbol(const std::string& uri) {
    // coef has an empty symbol, so a coefficient and a unit missing from this table both end up as
    // a bare number without a unit text.
    static const std::pair<const char*, const char*> kUnits[] = {
        {LV2_UNITS__db, "dB"},         {LV2_UNITS__hz, "Hz"},
        {LV2_UNITS__khz, "kHz"},       {LV2_UNITS__mhz, "MHz"},
        {LV2_UNITS__ms, "ms"},         {LV2_UNITS__s, "s"},
        {LV2_UNITS__pc, "%"},          {LV2_UNITS__bpm, "BPM"},
        {LV2_UNITS__cent, "ct"},       {LV2_UNITS__semitone12TET, "semi"},
        {LV2_UNITS__degree, "deg"},    {LV2_UNITS__coef, ""},
        {LV2_UNITS__frame, "frames"},  {LV2_UNITS__oct, "oct"},
        {LV2_UNITS__m, "m"},           {LV2_UNITS__cm, "cm"},
        {LV2_UNITS__mm, "mm"},         {LV2_UNITS__min, "min"},
        {LV2_UNITS__beat, "beats"},    {LV2_UNITS__bar, "bars"},
        {LV2_UNITS__midiNote, "note"},
    };
    for (const auto& unit : kUnits)
        if (uri == unit.first) return unit.second;
    return "";
}

// Makes typed text and labels comparable: " dB " becomes "db", and a text of blanks only becomes
// empty. Only spaces and tabs at the ends go; inner ones stay.
std::string lowerTrimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    std::string out = begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the step through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Ports may leave out their range or give something that is no number; a null node, a node of
// another type, an infinity and a NaN all yield the fallback.
float nodeFloat(const LilvNode* node, float fallback) {
    if (node == nullptr || !(lilv_node_is_float(node) || lilv_node_is_int(node))) return fallback;
    const float value = lilv_node_as_float(node);
    return std::isfinite(value) ? value : fallback;
}

// The required features a plug-in may name and still be loaded. What is listed here apart from
// isLive must also be in features_, which instantiate fills.
bool isHostFeature(const std::string& uri) {
    return uri == LV2_URID__map || uri == LV2_URID__unmap || uri == LV2_OPTIONS__options ||
           uri == LV2_BUF_SIZE__boundedBlockLength ||
           // A property some plug-ins list among their features; hosts ignore it.
           uri == LV2_CORE__isLive;
}

}  // namespace

Lv2HostedPlugin::Lv2HostedPlugin(std::shared_ptr<Lv2World> world, const LilvPlugin* plugin)
    : world_(std::move(world)), plugin_(plugin) {
    if (plugin_ == nullptr) throw HostError("no LV2 plug-in");
    bundle_ = lv2BundlePath(plugin_);
    LilvNodes* required = lilv_plugin_get_required_features(plugin_);
    // Collects the unknown features before throwing, so that the message names them together and
    // the node list is freed first.
    std::string missing;
    LILV_FOREACH(nodes, i, required) {
        const std::string uri = lilv_node_as_uri(lilv_nodes_get(required, i));
        if (!isHostFeature(uri)) missing += (missing.empty() ? "" : ", ") + uri;
    }
    lilv_nodes_free(required);
    if (!missing.empty())
        throw HostError(lv2Uri(plugin_) +
                        " requires features this host does not offer: " + missing);
    // Mapped here: the audio thread must not take the table's lock.
    sequenceUrid_ = urids_.map(LV2_ATOM__Sequence);
    chunkUrid_ = urids_.map(LV2_ATOM__Chunk);
    findPorts();
    // An instance exists from construction on, before any prepare, so that state and presets can
    // be read and restored at once. findPorts has to come first, as the instance is connected to
    // the arrays it fills.
    instantiate(rate_, maxBlock_);
}

// The editor holds pointers to the URID features kept in this object and goes first, then the
// instance. The preset nodes are duplicates owned here; world_ is a member and so outlives this
// body.
Lv2HostedPlugin::~Lv2HostedPlugin() {
    closeEditor();
    freeInstance();
    for (auto& preset : presets_) lilv_node_free(preset.second);
}

// Sorts the ports by kind, with port indices in the lists. controls_ and values_ grow together, so
// a parameter index is a position in both and not a port number: if ports 0 to 3 are audio and
// port 4 is a control input, that control is parameter 0. The arrays must not grow after this,
// because the instance keeps pointers into values_ and outputValues_.
void Lv2HostedPlugin::findPorts() {
    const LilvNode* input = world_->uri(LV2_CORE__InputPort);
    const LilvNode* audio = world_->uri(LV2_CORE__AudioPort);
    const LilvNode* control = world_->uri(LV2_CORE__ControlPort);
    const LilvNode* cv = world_->uri(LV2_CORE__CVPort);
    const LilvNode* atom = world_->uri(LV2_ATOM__AtomPort);
    const LilvNode* reportsLatency = world_->uri(LV2_CORE__reportsLatency);
    const LilvNode* latencyDesignation = world_->uri(LV2_CORE__latency);
    const LilvNode* enabledDesignation = world_->uri(LV2_CORE__enabled);
    const LilvNode* logarithmic = world_->uri(LV2_PORT_PROPS__logarithmic);
    const LilvNode* integer = world_->uri(LV2_CORE__integer);
    const LilvNode* toggled = world_->uri(LV2_CORE__toggled);
    const LilvNode* unitProperty = world_->uri(LV2_UNITS__unit);
    const LilvNode* unitSymbolProperty = world_->uri(LV2_UNITS__symbol);
    const LilvNode* designation = world_->uri(LV2_CORE__designation);

    const uint32_t count = lilv_plugin_get_num_ports(plugin_);
    for (uint32_t p = 0; p < count; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, p);
        const bool isInput = lilv_port_is_a(plugin_, port, input);
        if (lilv_port_is_a(plugin_, port, audio)) {
            (isInput ? audioIn_ : audioOut_).push_back(p);
        } else if (lilv_port_is_a(plugin_, port, cv)) {
            cvPorts_.push_back(p);
        } else if (lilv_port_is_a(plugin_, port, atom)) {
            atomPorts_.push_back(p);
            atomIsInput_.push_back(isInput);
        } else if (lilv_port_is_a(plugin_, port, control) && isInput) {
            Control c;
            c.port = p;
            c.symbol = lilv_node_as_string(lilv_port_get_symbol(plugin_, port));
            LilvNode* name = lilv_port_get_name(plugin_, port);
            // The name is a new node that must be freed, while the symbol belongs to the port and
            // must not be.
            c.name = name ? lilv_node_as_string(name) : c.symbol;
            lilv_node_free(name);
            LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
            lilv_port_get_range(plugin_, port, &def, &min, &max);
            // A port without a stated range counts as 0 to 1.
            c.minimum = nodeFloat(min, 0.0f);
            c.maximum = nodeFloat(max, 1.0f);
            // Without a default the minimum is used, and a default outside the range is pulled to
            // its nearer end: 5 in a range of 0 to 1 becomes 1. min and max put the bounds in
            // order first, since std::clamp is undefined when the lower bound exceeds the upper.
            c.fallback = std::clamp(nodeFloat(def, c.minimum), std::min(c.minimum, c.maximum),
                                    std::max(c.minimum, c.maximum));
            lilv_node_free(def);
            lilv_node_free(min);
            lilv_node_free(max);
            // The logarithmic mapping divides by the minimum and takes logarithms of ratios, so a
            // port marked logarithmic with a range such as 0 to 1 is treated as linear.
            c.logarithmic = lilv_port_has_property(plugin_, port, logarithmic) &&
                            c.minimum > 0.0f && c.maximum > c.minimum;
            c.integer = lilv_port_has_property(plugin_, port, integer);
            c.toggled = lilv_port_has_property(plugin_, port, toggled);
            LilvNodes* designations = lilv_port_get_value(plugin_, port, designation);
            // Marks the port designated as lv2:enabled, which parameterInfo reports as the bypass
            // parameter.
            c.enabled = designations && lilv_nodes_contains(designations, enabledDesignation);
            lilv_nodes_free(designations);
            LilvNodes* units = lilv_port_get_value(plugin_, port, unitProperty);
            const LilvNode* unit =
                units && lilv_nodes_size(units) > 0 ? lilv_nodes_get_first(units) : nullptr;
            if (unit != nullptr && lilv_node_is_uri(unit)) {
                c.unit = unitSymbol(lilv_node_as_uri(unit));
            } else if (unit != nullptr) {
                // A unit of the plug-in's own, described in place: its symbol.
                LilvNode* symbol =
                    lilv_world_get(world_->world(), unit, unitSymbolProperty, nullptr);
                if (symbol != nullptr && lilv_node_is_string(symbol))
                    c.unit = lilv_node_as_string(symbol);
                lilv_node_free(symbol);
            }
            lilv_nodes_free(units);
            LilvScalePoints* points = lilv_port_get_scale_points(plugin_, port);
            LILV_FOREACH(scale_points, i, points) {
                const LilvScalePoint* point = lilv_scale_points_get(points, i);
                // A scale point whose value is no number is kept with the value 0.
                c.scalePoints.emplace_back(nodeFloat(lilv_scale_point_get_value(point), 0.0f),
                                           lilv_node_as_string(lilv_scale_point_get_label(point)));
            }
            lilv_scale_points_free(points);
            controls_.push_back(c);
            values_.push_back(c.fallback);
        } else if (lilv_port_is_a(plugin_, port, control)) {
            LilvNodes* designations = lilv_port_get_value(plugin_, port, designation);
            const bool latency =
                lilv_port_has_property(plugin_, port, reportsLatency) ||
                (designations && lilv_nodes_contains(designations, latencyDesignation));
            lilv_nodes_free(designations);
            // The first latency port wins. What is kept is its position in outputValues_, not its
            // port index, and a negative value means there is none.
            if (latency && latencyOutput_ < 0)
                latencyOutput_ = static_cast<int>(outputControls_.size());
            outputControls_.push_back(p);
            outputValues_.push_back(0.0f);
        } else {
            // A port of a kind this host does not know (event, MIDI of old):
            // connected to a scratch buffer all the same.
            cvPorts_.push_back(p);
        }
    }
}

// Makes the instance for one rate and block bound. The options and features hold pointers to
// blockOption_, rateOption_ and other members, so these must be set first and must stay in place
// while the instance lives.
void Lv2HostedPlugin::instantiate(double rate, int maxBlock) {
    rate_ = rate;
    maxBlock_ = maxBlock;
    blockOption_ = maxBlock;
    rateOption_ = static_cast<float>(rate);
    // An entry with key 0 and a null value ends the list. Both block length options point at the
    // same integer, so nominal and maximum length are equal.
    options_ = {
        {LV2_OPTIONS_INSTANCE, 0, urids_.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
         urids_.map(LV2_ATOM__Int), &blockOption_},
        {LV2_OPTIONS_INSTANCE, 0, urids_.map(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t),
         urids_.map(LV2_ATOM__Int), &blockOption_},
        {LV2_OPTIONS_INSTANCE, 0, urids_.map("http://lv2plug.in/ns/ext/parameters#sampleRate"),
         sizeof(float), urids_.map(LV2_ATOM__Float), &rateOption_},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    mapFeature_ = {LV2_URID__map, urids_.mapFeature()};
    unmapFeature_ = {LV2_URID__unmap, urids_.unmapFeature()};
    optionsFeature_ = {LV2_OPTIONS__options, options_.data()};
    boundedFeature_ = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
    // The null pointer ends the list. The state calls in saveState, restoreState and loadPreset
    // pass this same array.
    features_ = {&mapFeature_, &unmapFeature_, &optionsFeature_, &boundedFeature_, nullptr};
    instance_ = lilv_plugin_instantiate(plugin_, rate, features_.data());
    if (instance_ == nullptr)
        throw HostError(lv2Uri(plugin_) + ": the plug-in refused to instantiate at " +
                        std::to_string(static_cast<int>(rate)) + " Hz");
    connectFixedPorts();
}

// Connects what stays in place from block to block; audio ports are left to process, which gets
// new buffers each time. LV2 leaves no port connected by itself, so this is needed again after
// each instantiation.
void Lv2HostedPlugin::connectFixedPorts() {
    for (size_t i = 0; i < controls_.size(); ++i)
        lilv_instance_connect_port(instance_, controls_[i].port, &values_[i]);
    for (size_t i = 0; i < outputControls_.size(); ++i)
        lilv_instance_connect_port(instance_, outputControls_[i], &outputValues_[i]);
    // One buffer of maxBlock_ samples per port, as a CV port carries one value per frame. assign
    // may move the storage, so the ports are connected only after it.
    cvBuffers_.assign(cvPorts_.size(), std::vector<float>(static_cast<size_t>(maxBlock_), 0.0f));
    for (size_t i = 0; i < cvPorts_.size(); ++i)
        lilv_instance_connect_port(instance_, cvPorts_[i], cvBuffers_[i].data());
    // Atoms must start on a 64-bit boundary, which a vector of uint64_t gives: 65536 bytes are
    // 8192 elements.
    atomBuffers_.assign(atomPorts_.size(), std::vector<uint64_t>(kAtomBufferBytes / 8, 0));
    for (size_t i = 0; i < atomPorts_.size(); ++i)
        lilv_instance_connect_port(instance_, atomPorts_[i], atomBuffers_[i].data());
}

// LV2 wants an active instance deactivated before it is cleaned up, hence release first. A second
// call finds instance_ null and does nothing.
void Lv2HostedPlugin::freeInstance() {
    if (instance_ == nullptr) return;
    release();
    lilv_instance_free(instance_);
    instance_ = nullptr;
}

// Plug-ins take their control ports in when they run: a run without audio
// before a state is saved makes the state hold the values set since.
void Lv2HostedPlugin::settle() {
    const bool wasActive = active_;
    // process refuses an inactive instance, so one is activated just for this run and released
    // again below. The caller finds active_ as it was.
    if (!wasActive) {
        lilv_instance_activate(instance_);
        active_ = true;
    }
    // The buffers have one frame although none is processed, so that the audio ports have memory
    // to point at.
    ChannelBuffers<float> in(inputCount(), 1), out(outputCount(), 1);
    process(in, out, 0);
    if (!wasActive) release();
}

bool Lv2HostedPlugin::prepare(double sampleRate, int maxBlockFrames) {
    // Written as a negation so that a NaN rate is refused as well.
    if (!(sampleRate > 0.0) || maxBlockFrames < 1) return false;
    release();
    // With unchanged settings the same instance is activated again. Going from 44100 to 48000 Hz
    // builds a new one, because LV2 fixes the rate at instantiation.
    if (sampleRate != rate_ || maxBlockFrames != maxBlock_) {
        // A new rate or block bound is a new instance; the state goes along.
        const std::vector<uint8_t> state = saveState();
        freeInstance();
        instantiate(sampleRate, maxBlockFrames);
        // The result may be ignored for the control ports: values_ belongs to the host and is
        // connected to the new instance, so the controls keep their values even if the plug-in
        // gave no state.
        restoreState(state);
    }
    lilv_instance_activate(instance_);
    active_ = true;
    return true;
}

// Calls deactivate only after an activate, so it may be called at any time, also twice.
void Lv2HostedPlugin::release() {
    if (active_) lilv_instance_deactivate(instance_);
    active_ = false;
}

// Answers 0 when the plug-in has no latency port. While inactive no run is made and the value is
// the one from the last run, or 0 if there was none.
int Lv2HostedPlugin::latencySamples() {
    if (latencyOutput_ < 0) return 0;
    // The host's way: a run without audio, then the latency port.
    if (active_) {
        ChannelBuffers<float> in(inputCount(), 1), out(outputCount(), 1);
        process(in, out, 0);
    }
    const float latency = outputValues_[static_cast<size_t>(latencyOutput_)];
    // -1 stands for a value that is no usable latency: NaN, infinite, negative or 1e9 and above.
    // The upper bound also keeps the conversion within int. A fraction is cut off, so 256.7 gives
    // 256.
    return std::isfinite(latency) && latency >= 0.0f && latency < 1e9f ? static_cast<int>(latency)
                                                                       : -1;
}

// Runs one block. The buffers may have more channels or frames than needed but not fewer, and
// frames may be 0, which settle and latencySamples use to let the plug-in take in its controls.
void Lv2HostedPlugin::process(ChannelBuffers<float>& in, ChannelBuffers<float>& out, int frames) {
    if (!active_) throw HostError("the plug-in is not prepared");
    if (frames < 0 || frames > maxBlock_ || in.channels() < inputCount() ||
        out.channels() < outputCount() || in.frames() < frames || out.frames() < frames)
        throw HostError("the buffers do not fit the plug-in's channels or the block");
    // The caller may bring other buffers each time, so the audio ports are connected anew before
    // every run.
    for (size_t c = 0; c < audioIn_.size(); ++c)
        lilv_instance_connect_port(instance_, audioIn_[c], in.channel(static_cast<int>(c)));
    for (size_t c = 0; c < audioOut_.size(); ++c)
        lilv_instance_connect_port(instance_, audioOut_[c], out.channel(static_cast<int>(c)));
    // The headers are rewritten before each run because the plug-in overwrites those of its
    // outputs. atomPorts_, atomIsInput_ and atomBuffers_ share one index.
    for (size_t i = 0; i < atomPorts_.size(); ++i) {
        auto* atom = reinterpret_cast<LV2_Atom_Sequence*>(atomBuffers_[i].data());
        if (atomIsInput_[i]) {
            // An empty sequence: no events this block.
            atom->atom.size = sizeof(LV2_Atom_Sequence_Body);
            atom->atom.type = sequenceUrid_;
            atom->body.unit = 0;
            atom->body.pad = 0;
        } else {
            // The space the plug-in may fill.
            atom->atom.size = static_cast<uint32_t>(kAtomBufferBytes - sizeof(LV2_Atom));
            atom->atom.type = chunkUrid_;
        }
    }
    lilv_instance_run(instance_, static_cast<uint32_t>(frames));
}

void Lv2HostedPlugin::processDouble(ChannelBuffers<double>&, ChannelBuffers<double>&, int) {
    throw HostError("LV2 plug-ins process single precision only");
}

HostedParameterInfo Lv2HostedPlugin::parameterInfo(int index) {
    HostedParameterInfo info;
    // An index out of range yields a default-constructed info and no exception.
    if (index < 0 || index >= parameterCount()) return info;
    const Control& c = controls_[static_cast<size_t>(index)];
    info.name = c.name;
    info.unit = c.unit;
    info.id = c.symbol;
    info.bypass = c.enabled;
    // Toggled is asked first, so a port that is both toggled and integer has one step. An integer
    // port from 0 to 10 has 10 steps, which means 11 values. Other ports keep the default of
    // steps.
    if (c.toggled)
        info.steps = 1;
    else if (c.integer)
        info.steps = static_cast<int>(std::fabs(c.maximum - c.minimum));
    // parameter() normalises whatever values_ holds. The default is put there for one call, so
    // that it goes through the same linear or logarithmic mapping, and the current value is put
    // back.
    const float saved = values_[static_cast<size_t>(index)];
    values_[static_cast<size_t>(index)] = c.fallback;
    info.defaultValue = parameter(index);
    values_[static_cast<size_t>(index)] = saved;
    return info;
}

float Lv2HostedPlugin::plainValue(int index) const {
    if (index < 0 || index >= static_cast<int>(values_.size())) return 0.0f;
    return values_[static_cast<size_t>(index)];
}

// Stores a value in the port's own unit; the plug-in reads it at its next run. Values that are not
// finite are dropped, but the range is not applied here, so a caller that needs it checks before,
// as setParameterFromText does.
void Lv2HostedPlugin::setPlainValue(int index, float value) {
    if (index < 0 || index >= static_cast<int>(values_.size()) || !std::isfinite(value)) return;
    values_[static_cast<size_t>(index)] = value;
}

// The inverse of setParameter. On a linear port from -60 to 0 a value of -15 gives 0.75; on a
// logarithmic one from 20 to 20000 a value of 632.46 gives about 0.5, as it is the geometric
// middle.
double Lv2HostedPlugin::parameter(int index) {
    if (index < 0 || index >= parameterCount()) return 0.0;
    const Control& c = controls_[static_cast<size_t>(index)];
    const double value = values_[static_cast<size_t>(index)];
    // An empty or reversed range would divide by zero or turn the scale round, so it reads as 0.
    if (!(c.maximum > c.minimum)) return 0.0;
    double normalised = c.logarithmic
                            ? std::log(value / c.minimum) / std::log(c.maximum / c.minimum)
                            : (value - c.minimum) / (double(c.maximum) - c.minimum);
    // A stored value outside the range is clamped. On a logarithmic port 0 or a negative value has
    // no finite logarithm and reads as 0.
    return std::isfinite(normalised) ? std::clamp(normalised, 0.0, 1.0) : 0.0;
}

// Maps 0 to 1 onto the port's range. On a logarithmic port from 20 to 20000, 0.5 gives 20 *
// sqrt(1000), about 632.46. A bad index or a value that is not finite changes nothing.
void Lv2HostedPlugin::setParameter(int index, double normalised) {
    if (index < 0 || index >= parameterCount() || !std::isfinite(normalised)) return;
    const Control& c = controls_[static_cast<size_t>(index)];
    normalised = std::clamp(normalised, 0.0, 1.0);
    double value = c.logarithmic ? c.minimum * std::pow(double(c.maximum) / c.minimum, normalised)
                                 : c.minimum + normalised * (double(c.maximum) - c.minimum);
    // Toggled again comes before integer, as in parameterInfo, and has just the two ends of the
    // range. An integer port from 0 to 10 given 0.26 computes 2.6 and stores 3.
    if (c.toggled)
        value = normalised >= 0.5 ? c.maximum : c.minimum;
    else if (c.integer)
        value = std::round(value);
    values_[static_cast<size_t>(index)] = static_cast<float>(value);
}

std::string Lv2HostedPlugin::parameterDisplay(int index) {
    if (index < 0 || index >= parameterCount()) return "";
    const Control& c = controls_[static_cast<size_t>(index)];
    const float value = values_[static_cast<size_t>(index)];
    // Labels win over numbers and on/off. The comparison is exact, which works for values chosen
    // by label, since setParameterFromText stores the very float of the scale point. A value
    // slightly beside a point is shown as a number.
    for (const auto& point : c.scalePoints)
        if (point.first == value) return point.second;
    if (c.toggled) return value > 0.0f ? "on" : "off";
    char text[64];
    if (c.integer)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(value)));
    else
        std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return text;
}

// LV2 has no conversion of its own: the host reads the number in the port's
// unit (or kHz for a port in Hz), a scale point's label or on/off.
bool Lv2HostedPlugin::setParameterFromText(int index, const std::string& text) {
    if (index < 0 || index >= parameterCount()) return false;
    const Control& c = controls_[static_cast<size_t>(index)];
    const std::string wanted = lowerTrimmed(text);
    // Labels are tried first, so a label that looks like a number means its scale point and not
    // that number. The point's value is taken as it stands, without the range check further down.
    for (const auto& point : c.scalePoints)
        if (lowerTrimmed(point.second) == wanted) {
            setPlainValue(index, point.first);
            return true;
        }
    if (c.toggled && (wanted == "on" || wanted == "off")) {
        setPlainValue(index, wanted == "on" ? c.maximum : c.minimum);
        return true;
    }
    const char* begin = wanted.c_str();
    char* end = nullptr;
    double number = std::strtod(begin, &end);
    // end == begin means that no number was read. strtod also accepts "inf" and "nan", which are
    // refused here.
    if (end == begin || !std::isfinite(number)) return false;
    // What follows the number is its unit. For a port in Hz, "1.5 kHz" becomes 1500 and "1500" is
    // taken as Hz, while "3 ms" is refused.
    const std::string unit = lowerTrimmed(end);
    const std::string own = lowerTrimmed(c.unit);
    if (unit == "khz" && own == "hz")
        number *= 1000.0;
    else if (unit == "hz" && own == "khz")
        number /= 1000.0;
    else if (!unit.empty() && unit != own)
        return false;
    const double low = std::min(c.minimum, c.maximum), high = std::max(c.minimum, c.maximum);
    // Checked after the unit conversion, since the range is in the port's unit. A number outside
    // is refused, not clamped, and the parameter keeps its value; so does an integer port given
    // 2.5.
    if (number < low || number > high) return false;
    if (c.integer && number != std::round(number)) return false;
    setPlainValue(index, static_cast<float>(number));
    return true;
}

// Lilv calls this while saveState builds a state and passes back the object as self. A symbol that
// is no control input gets null with size and type 0. The answer points straight into values_.
const void* Lv2HostedPlugin::portValue(const char* symbol, void* self, uint32_t* size,
                                       uint32_t* type) {
    auto* plugin = static_cast<Lv2HostedPlugin*>(self);
    for (size_t i = 0; i < plugin->controls_.size(); ++i)
        if (plugin->controls_[i].symbol == symbol) {
            *size = sizeof(float);
            *type = plugin->urids_.map(LV2_ATOM__Float);
            return &plugin->values_[i];
        }
    *size = 0;
    *type = 0;
    return nullptr;
}

// The counterpart of portValue for restoreState and loadPreset. Float, double and 32-bit integer
// values are taken when the size matches the type; others leave the port alone, as does an unknown
// symbol.
void Lv2HostedPlugin::setPortValue(const char* symbol, void* self, const void* value, uint32_t size,
                                   uint32_t type) {
    auto* plugin = static_cast<Lv2HostedPlugin*>(self);
    float number = 0.0f;
    if (type == plugin->urids_.map(LV2_ATOM__Float) && size == sizeof(float))
        std::memcpy(&number, value, sizeof number);
    else if (type == plugin->urids_.map(LV2_ATOM__Double) && size == sizeof(double)) {
        double wide = 0.0;
        std::memcpy(&wide, value, sizeof wide);
        number = static_cast<float>(wide);
    } else if (type == plugin->urids_.map(LV2_ATOM__Int) && size == sizeof(int32_t)) {
        int32_t whole = 0;
        std::memcpy(&whole, value, sizeof whole);
        number = static_cast<float>(whole);
    } else {
        return;
    }
    for (size_t i = 0; i < plugin->controls_.size(); ++i)
        if (plugin->controls_[i].symbol == symbol)
            plugin->setPlainValue(static_cast<int>(i), number);
}

// Lets the plug-in take in its controls, gathers port values and the plug-in's own properties into
// a Lilv state and writes that as text. An empty vector means failure. Both the state and the text
// are Lilv's and are freed here.
std::vector<uint8_t> Lv2HostedPlugin::saveState() {
    settle();
    LilvState* state = lilv_state_new_from_instance(
        plugin_, instance_, urids_.mapFeature(), nullptr, nullptr, nullptr, nullptr, portValue,
        this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features_.data());
    if (state == nullptr) return {};
    char* text = lilv_state_to_string(world_->world(), urids_.mapFeature(), urids_.unmapFeature(),
                                      state, kStateUri, nullptr);
    lilv_state_free(state);
    if (text == nullptr) return {};
    // The closing zero is left out, which fits restoreState: it refuses bytes that contain one.
    std::vector<uint8_t> bytes(text, text + std::strlen(text));
    lilv_free(text);
    return bytes;
}

bool Lv2HostedPlugin::restoreState(const std::vector<uint8_t>& bytes) {
    // Lilv reads the text as a C string and would stop at a zero byte, taking the part before it
    // for the whole state.
    if (bytes.empty() || std::find(bytes.begin(), bytes.end(), uint8_t{0}) != bytes.end())
        return false;
    const std::string text(bytes.begin(), bytes.end());
    LilvState* state =
        lilv_state_new_from_string(world_->world(), urids_.mapFeature(), text.c_str());
    if (state == nullptr) return false;
    // A state that belongs to another plug-in is parsed but not applied, and the answer is false.
    // Once applied, port values are in values_ and reach the plug-in at the next run.
    const bool same =
        lilv_node_equals(lilv_state_get_plugin_uri(state), lilv_plugin_get_uri(plugin_));
    if (same) lilv_state_restore(state, instance_, setPortValue, this, 0, features_.data());
    lilv_state_free(state);
    return same;
}

void Lv2HostedPlugin::loadPresets() {
    if (presetsLoaded_) return;
    // Set before the search, so a plug-in without presets is not searched again on each call.
    presetsLoaded_ = true;
    LilvWorld* w = world_->world();
    const LilvNode* presetClass = world_->uri(LV2_PRESETS__Preset);
    const LilvNode* label = world_->uri(kRdfsLabel);
    LilvNodes* related = lilv_plugin_get_related(plugin_, presetClass);
    LILV_FOREACH(nodes, i, related) {
        const LilvNode* preset = lilv_nodes_get(related, i);
        // The world may know a preset only by its URI until its own data is loaded; without this
        // step the label would be missing.
        lilv_world_load_resource(w, preset);
        LilvNode* name = lilv_world_get(w, preset, label, nullptr);
        // A preset without a label is listed under its URI. The node is duplicated because the
        // list it comes from is freed below, and loadPreset needs it later.
        presets_.emplace_back(name ? lilv_node_as_string(name) : lilv_node_as_uri(preset),
                              lilv_node_duplicate(preset));
        lilv_node_free(name);
    }
    lilv_nodes_free(related);
}

std::vector<std::string> Lv2HostedPlugin::presetNames() {
    loadPresets();
    std::vector<std::string> names;
    for (const auto& preset : presets_) names.push_back(preset.first);
    return names;
}

// index is a position in presetNames(). The list is loaded here as well, so that call need not
// come first. Port values in the preset arrive through setPortValue.
bool Lv2HostedPlugin::loadPreset(int index) {
    loadPresets();
    if (index < 0 || index >= static_cast<int>(presets_.size())) return false;
    LilvState* state = lilv_state_new_from_world(world_->world(), urids_.mapFeature(),
                                                 presets_[static_cast<size_t>(index)].second);
    if (state == nullptr) return false;
    lilv_state_restore(state, instance_, setPortValue, this, 0, features_.data());
    lilv_state_free(state);
    return true;
}

namespace {

// A bound on a binary's UI list (one bundle may hold hundreds of UIs).
constexpr uint32_t kMaxUiDescriptors = 100000;

// The UI's edits: a host would send them to the plug-in's ports; the tool's
// editor pictures take no input, so they are dropped.
void dropUiWrite(LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}

}  // namespace

// Picks the first X11 UI whose required features are among the four accepted below and whose
// binary has a file path. choice may be filled by a UI that is then passed over, so it counts only
// when the answer is true.
bool Lv2HostedPlugin::chooseUi(UiChoice& choice) {
    LilvUIs* uis = lilv_plugin_get_uis(plugin_);
    const LilvNode* x11 = world_->uri(LV2_UI__X11UI);
    const LilvNode* requiredFeature = world_->uri(LV2_CORE__requiredFeature);
    bool found = false;
    LILV_FOREACH(uis, i, uis) {
        const LilvUI* ui = lilv_uis_get(uis, i);
        if (found || !lilv_ui_is_a(ui, x11)) continue;
        bool usable = true;
        LilvNodes* required =
            lilv_world_find_nodes(world_->world(), lilv_ui_get_uri(ui), requiredFeature, nullptr);
        LILV_FOREACH(nodes, k, required) {
            const std::string feature = lilv_node_as_uri(lilv_nodes_get(required, k));
            // One unknown feature is enough to rule the UI out; a UI that requires nothing stays
            // usable.
            usable = usable && (feature == LV2_UI__parent || feature == LV2_URID__map ||
                                feature == LV2_URID__unmap || feature == LV2_UI__idleInterface);
        }
        lilv_nodes_free(required);
        if (!usable) continue;
        // Gives a null pointer if the URI is no file URI. The binary path is then empty and the
        // search goes on with the next UI.
        char* binary = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
        char* bundle = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_bundle_uri(ui)), nullptr);
        choice = {lilv_node_as_uri(lilv_ui_get_uri(ui)), binary ? binary : "",
                  bundle ? bundle : ""};
        lilv_free(binary);
        lilv_free(bundle);
        found = !choice.binary.empty();
    }
    lilv_uis_free(uis);
    return found;
}

bool Lv2HostedPlugin::hasEditor() {
    UiChoice choice;
    return chooseUi(choice);
}

bool Lv2HostedPlugin::openEditor(void* parent, int& width, int& height) {
    width = height = 0;
    // The members below hold one UI, so an open one is closed before they are filled again.
    closeEditor();
    UiChoice choice;
    if (!chooseUi(choice)) return false;
    uiLibrary_ = dlopen(choice.binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    // If the library or its entry function is missing, this is null, the loop does not run and the
    // check after it cleans up.
    auto descriptorOf =
        uiLibrary_
            ? reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(uiLibrary_, "lv2ui_descriptor"))
            : nullptr;
    // A binary may hold several UIs, so they are asked for by number until one has the chosen URI.
    // A null descriptor marks the end of the list.
    for (uint32_t k = 0; descriptorOf != nullptr && k < kMaxUiDescriptors; ++k) {
        const LV2UI_Descriptor* candidate = descriptorOf(k);
        if (candidate == nullptr) break;
        if (candidate->URI != nullptr && choice.uri == candidate->URI) {
            uiDescriptor_ = candidate;
            break;
        }
    }
    if (uiDescriptor_ == nullptr || uiDescriptor_->instantiate == nullptr) {
        // closeEditor copes with a half-opened editor: here it only unloads the library, since
        // there is no handle to clean up yet.
        closeEditor();
        return false;
    }
    LV2_Feature parentFeature{LV2_UI__parent, parent};
    const LV2_Feature* uiFeatures[] = {&parentFeature, &mapFeature_, &unmapFeature_, nullptr};
    LV2UI_Widget widget = nullptr;
    uiHandle_ =
        uiDescriptor_->instantiate(uiDescriptor_, lv2Uri(plugin_).c_str(), choice.bundle.c_str(),
                                   dropUiWrite, this, &widget, uiFeatures);
    if (uiHandle_ == nullptr) {
        closeEditor();
        return false;
    }
    uiWidget_ = widget;
    uiIdle_ = uiDescriptor_->extension_data
                  ? static_cast<const LV2UI_Idle_Interface*>(
                        uiDescriptor_->extension_data(LV2_UI__idleInterface))
                  : nullptr;
    // The UI shows what the ports hold now.
    if (uiDescriptor_->port_event != nullptr)
        for (size_t i = 0; i < controls_.size(); ++i)
            uiDescriptor_->port_event(uiHandle_, controls_[i].port, sizeof(float), 0, &values_[i]);
    return true;
}

void Lv2HostedPlugin::idleEditor() {
    // The idle interface is optional, and without an open UI both pointers are null, so this may
    // be called at any time.
    if (uiHandle_ != nullptr && uiIdle_ != nullptr) uiIdle_->idle(uiHandle_);
}

// cleanup is code in the UI's library and must run before dlclose. The pointers into the library
// are cleared before it goes, and with them null a second call does nothing.
void Lv2HostedPlugin::closeEditor() {
    if (uiHandle_ != nullptr && uiDescriptor_ != nullptr && uiDescriptor_->cleanup != nullptr)
        uiDescriptor_->cleanup(uiHandle_);
    uiHandle_ = nullptr;
    uiWidget_ = nullptr;
    uiIdle_ = nullptr;
    uiDescriptor_ = nullptr;
    if (uiLibrary_ != nullptr) dlclose(uiLibrary_);
    uiLibrary_ = nullptr;
}

// Takes the author's name if there is one and not empty, else the name of the project the plug-in
// belongs to, else an empty text.
std::string Lv2HostedPlugin::vendor() {
    LilvNode* author = lilv_plugin_get_author_name(plugin_);
    std::string text = author ? lilv_node_as_string(author) : "";
    lilv_node_free(author);
    if (!text.empty()) return text;
    LilvNode* project = lilv_plugin_get_project(plugin_);
    if (project != nullptr) {
        LilvNode* name = lilv_world_get(world_->world(), project, world_->uri(kFoafName), nullptr);
        if (name) text = lilv_node_as_string(name);
        lilv_node_free(name);
        lilv_node_free(project);
    }
    return text;
}

// LV2 versions are a minor and a micro number: 2 and 4 give "2.4". If either is missing the text
// is empty, not half a version.
std::string Lv2HostedPlugin::versionText() {
    const LilvNode* minor = world_->uri(LV2_CORE__minorVersion);
    const LilvNode* micro = world_->uri(LV2_CORE__microVersion);
    LilvNodes* a = lilv_plugin_get_value(plugin_, minor);
    LilvNodes* b = lilv_plugin_get_value(plugin_, micro);
    std::string text;
    if (a && b && lilv_nodes_size(a) > 0 && lilv_nodes_size(b) > 0)
        text = std::to_string(lilv_node_as_int(lilv_nodes_get_first(a))) + "." +
               std::to_string(lilv_node_as_int(lilv_nodes_get_first(b)));
    lilv_nodes_free(a);
    lilv_nodes_free(b);
    return text;
}

}  // namespace vodrin::host
