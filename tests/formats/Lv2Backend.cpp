// SPDX-License-Identifier: ISC
// The LV2 bundle through lilv, driven as an LV2 host drives it: the bundle's
// data says which ports there are; parameters go in as control port values in
// host units (converted with the effect's own LV2 units, as the UI does);
// state goes through the plug-in's state interface as one property.
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LV2HostUnits.h"
#include "LV2UridMap.h"
#include "LV2Uris.h"
#include "Lv2Backend.h"
#include "QNPlugin.h"

namespace vodrin::formats {

namespace {

class Lv2Backend;

class Lv2Instance : public FormatInstance {
public:
    Lv2Instance(LilvWorld* world_, const LilvPlugin* plugin_) : world(world_), plugin(plugin_) {
        converter = QNPlugin::create(nullptr);
        units = createLV2HostUnits(*converter);
        // The ports must be known before instantiateAt, which hands the plug-in the addresses of
        // the controlValues elements. The vector must not grow after that, or the connected ports
        // would dangle.
        findPorts();
        if (instantiateAt(44100.0, 1024)) activate();
    }
    ~Lv2Instance() override { freeInstance(); }

    int inputCount() override { return static_cast<int>(audioIn.size()); }
    int outputCount() override { return static_cast<int>(audioOut.size()); }
    int parameterCount() override { return static_cast<int>(controlIn.size()); }
    // The answer is -1 as long as the plug-in has written nothing to a latency port. While
    // inactive, the last value read is returned without a run.
    int latencySamples() override {
        // The host's way: run once with no audio and read the latency port.
        if (active) lilv_instance_run(instance, 0);
        return static_cast<int>(latency);
    }
    bool supportsDouble() override { return false; }

    // LV2 fixes the sample rate at instantiation, and the block length is passed there as an
    // option, so both need a new instance. The state has to be saved before the old one is freed,
    // and it is restored before activation. After a failure no instance is left.
    bool prepare(double sampleRate, int maxBlockFrames) override {
        // A new rate is a new instance; the state goes along as hosts carry it.
        const std::vector<uint8_t> state = saveState();
        freeInstance();
        if (!instantiateAt(sampleRate, maxBlockFrames)) return false;
        restoreState(state);
        activate();
        return true;
    }
    void activate() {
        lilv_instance_activate(instance);
        active = true;
    }
    // Only deactivates, and does nothing when already inactive. The instance stays allocated, so
    // its state can still be saved.
    void release() override {
        if (active) lilv_instance_deactivate(instance);
        active = false;
    }

    // The buffers can move with each block, so the audio ports are connected again on every call.
    // Channel c goes to the port index stored at position c, which need not equal c. The control
    // ports keep their connection from instantiateAt.
    void process(float* const* in, float* const* out, int frames) override {
        for (size_t c = 0; c < audioIn.size(); ++c)
            lilv_instance_connect_port(instance, audioIn[c], in[c]);
        for (size_t c = 0; c < audioOut.size(); ++c)
            lilv_instance_connect_port(instance, audioOut[c], out[c]);
        lilv_instance_run(instance, static_cast<uint32_t>(frames));
    }
    // LV2 audio ports carry 32-bit floats and supportsDouble answers false, so this leaves the
    // output untouched.
    void processDouble(double* const*, double* const*, int) override {}

    // Writing controlValues is enough to reach the plug-in, because its control port points at
    // that element. While inactive the value waits there for the first run after activation.
    void setParameter(int index, double normalised) override {
        if (index < 0 || index >= parameterCount()) return;
        controlValues[static_cast<size_t>(index)] =
            units->toHost(index, static_cast<float>(normalised));
        // A host's next run applies the value; an empty run does it now.
        if (active) lilv_instance_run(instance, 0);
    }
    // Converts the stored port value back, so the result has been through float and host units and
    // may differ slightly from the number that was set.
    double parameter(int index) override {
        if (index < 0 || index >= parameterCount()) return 0.0;
        return units->toNormalised(index, controlValues[static_cast<size_t>(index)]);
    }
    std::string parameterText(int index) override {
        if (index < 0 || index >= parameterCount()) return "";
        char text[64];
        // Shows the value in host units with up to six significant digits and no unit: 1234.5678
        // becomes "1234.57".
        std::snprintf(text, sizeof text, "%.6g", controlValues[static_cast<size_t>(index)]);
        return text;
    }

    // The plug-in calls store during save, and store fills the chunk in the context. An empty
    // result means either that there is no state interface or that no bytes were stored.
    std::vector<uint8_t> saveState() override {
        const auto* state = stateInterface();
        if (state == nullptr) return {};
        StoreContext context{this, {}};
        state->save(lilv_instance_get_handle(instance), store, &context, LV2_STATE_IS_POD,
                    features.data());
        return context.chunk;
    }
    bool restoreState(const std::vector<uint8_t>& bytes) override {
        const auto* state = stateInterface();
        if (state == nullptr) return false;
        // data() of an empty vector may be null, and a null from retrieve means the property is
        // missing. Pointing at emptyByte with size 0 presents an empty state as a property that
        // exists.
        RetrieveContext context{this, bytes.empty() ? &emptyByte : bytes.data(), bytes.size()};
        return state->restore(lilv_instance_get_handle(instance), retrieve, &context,
                              LV2_STATE_IS_POD, features.data()) == LV2_STATE_SUCCESS;
    }

    bool setBypass(bool on) override {
        if (enabledPort < 0) return false;
        enabledValue = on ? 0.0f : 1.0f;
        if (active) lilv_instance_run(instance, 0);
        return true;
    }

    bool plainRange(int index, PlainRange& range) override {
        if (index < 0 || index >= parameterCount()) return false;
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, controlIn[size_t(index)]);
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        lilv_port_get_range(plugin, port, &def, &min, &max);
        range.defaultValue = def != nullptr ? lilv_node_as_float(def) : 0.0;
        range.minimum = min != nullptr ? lilv_node_as_float(min) : 0.0;
        range.maximum = max != nullptr ? lilv_node_as_float(max) : 0.0;
        for (LilvNode* node : {def, min, max}) lilv_node_free(node);
        range.unit = unitOf(port);
        return true;
    }

    // The presets the bundle declares for the plug-in, by label, in the
    // effect's order (hosts sort them their own way; the order here is the data's).
    std::vector<std::string> presetNames() override {
        std::vector<std::string> names;
        for (const Preset& preset : presets()) names.push_back(preset.label);
        return names;
    }
    bool loadPreset(const std::string& name) override {
        const std::vector<Preset> all = presets();
        auto preset =
            std::find_if(all.begin(), all.end(), [&](const Preset& p) { return p.label == name; });
        if (preset == all.end()) return false;
        LilvNode* uri = lilv_new_uri(world, preset->uri.c_str());
        LilvState* state = lilv_state_new_from_world(world, map.feature(), uri);
        lilv_node_free(uri);
        if (state == nullptr) return false;
        lilv_state_restore(state, instance, setPortValue, this, 0, features.data());
        lilv_state_free(state);
        if (active) lilv_instance_run(instance, 0);
        return true;
    }

private:
    struct Preset {
        std::string uri;
        std::string label;
    };

    std::vector<Preset> presets() {
        std::vector<Preset> found;
        LilvNode* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
        LilvNode* label = lilv_new_uri(world, LILV_NS_RDFS "label");
        LilvNodes* related = lilv_plugin_get_related(plugin, presetClass);
        LILV_FOREACH(nodes, i, related) {
            const LilvNode* preset = lilv_nodes_get(related, i);
            lilv_world_load_resource(world, preset);
            LilvNodes* labels = lilv_world_find_nodes(world, preset, label, nullptr);
            const LilvNode* first = labels != nullptr ? lilv_nodes_get_first(labels) : nullptr;
            found.push_back(
                {lilv_node_as_uri(preset), first != nullptr ? lilv_node_as_string(first) : ""});
            lilv_nodes_free(labels);
        }
        lilv_nodes_free(related);
        lilv_node_free(label);
        lilv_node_free(presetClass);
        return found;
    }

    static void setPortValue(const char* symbol, void* data, const void* value, uint32_t size,
                             uint32_t type) {
        auto* self = static_cast<Lv2Instance*>(data);
        if (size != sizeof(float) || type != self->map.map(LV2_ATOM__Float)) return;
        LilvNode* wanted = lilv_new_string(self->world, symbol);
        const LilvPort* port = lilv_plugin_get_port_by_symbol(self->plugin, wanted);
        lilv_node_free(wanted);
        if (port == nullptr) return;
        const uint32_t index = lilv_port_get_index(self->plugin, port);
        for (size_t i = 0; i < self->controlIn.size(); ++i)
            if (self->controlIn[i] == index)
                std::memcpy(&self->controlValues[i], value, sizeof(float));
    }

    // The unit's symbol: units:symbol of the port's units:unit.
    std::string unitOf(const LilvPort* port) {
        LilvNode* unitKey = lilv_new_uri(world, LV2_UNITS__unit);
        LilvNode* symbolKey = lilv_new_uri(world, LV2_UNITS__symbol);
        LilvNode* labelKey = lilv_new_uri(world, LILV_NS_RDFS "label");
        std::string unit;
        LilvNodes* units = lilv_port_get_value(plugin, port, unitKey);
        const LilvNode* first = units != nullptr ? lilv_nodes_get_first(units) : nullptr;
        if (first != nullptr) {
            // A unit of the plug-in's own carries its whole text as its label.
            LilvNode* text = lilv_world_get(world, first, labelKey, nullptr);
            if (text == nullptr) text = lilv_world_get(world, first, symbolKey, nullptr);
            if (text != nullptr) unit = lilv_node_as_string(text);
            lilv_node_free(text);
            // A unit of the LV2 units vocabulary, whose data is not loaded here.
            const std::map<std::string, std::string> known = {
                {LV2_UNITS__db, "dB"}, {LV2_UNITS__hz, "Hz"}, {LV2_UNITS__khz, "kHz"}};
            if (unit.empty() && lilv_node_is_uri(first) && known.count(lilv_node_as_uri(first)))
                unit = known.at(lilv_node_as_uri(first));
        }
        lilv_nodes_free(units);
        for (LilvNode* node : {unitKey, symbolKey, labelKey}) lilv_node_free(node);
        return unit;
    }

    struct StoreContext {
        Lv2Instance* self;
        std::vector<uint8_t> chunk;
    };
    struct RetrieveContext {
        Lv2Instance* self;
        const uint8_t* data;
        size_t size;
    };

    // Accepts just the one state property, as an atom chunk. The bytes are copied because the
    // plug-in's pointer is only good for the duration of the call; storing the key again replaces
    // the earlier chunk.
    static LV2_State_Status store(LV2_State_Handle handle, uint32_t key, const void* value,
                                  size_t size, uint32_t type, uint32_t) {
        auto* context = static_cast<StoreContext*>(handle);
        // Comparing numbers works because the plug-in got its URIDs from this same map, which
        // gives equal URIs equal numbers.
        if (key != context->self->map.map(context->self->stateKeyUri.c_str()) ||
            type != context->self->map.map(LV2_ATOM__Chunk))
            return LV2_STATE_ERR_BAD_TYPE;
        const auto* bytes = static_cast<const uint8_t*>(value);
        context->chunk.assign(bytes, bytes + size);
        return LV2_STATE_SUCCESS;
    }

    // Hands out a pointer into the caller's bytes without copying, so it is valid only until
    // restore returns. For another key the output arguments stay unset.
    static const void* retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                                uint32_t* flags) {
        auto* context = static_cast<RetrieveContext*>(handle);
        if (key != context->self->map.map(context->self->stateKeyUri.c_str())) return nullptr;
        *size = context->size;
        *type = context->self->map.map(LV2_ATOM__Chunk);
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return context->data;
    }

    const LV2_State_Interface* stateInterface() {
        return static_cast<const LV2_State_Interface*>(
            lilv_instance_get_extension_data(instance, LV2_STATE__interface));
    }

    void findPorts() {
        LilvNode* input = lilv_new_uri(world, LV2_CORE__InputPort);
        LilvNode* output = lilv_new_uri(world, LV2_CORE__OutputPort);
        LilvNode* audio = lilv_new_uri(world, LV2_CORE__AudioPort);
        LilvNode* control = lilv_new_uri(world, LV2_CORE__ControlPort);
        LilvNode* reportsLatency = lilv_new_uri(world, LV2_CORE__reportsLatency);
        LilvNode* designation = lilv_new_uri(world, LV2_CORE__designation);
        LilvNode* enabled = lilv_new_uri(world, LV2_CORE__enabled);
        const uint32_t count = lilv_plugin_get_num_ports(plugin);
        for (uint32_t p = 0; p < count; ++p) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
            const bool isInput = lilv_port_is_a(plugin, port, input);
            LilvNodes* designations = lilv_port_get_value(plugin, port, designation);
            const bool isEnabled =
                designations != nullptr && lilv_nodes_contains(designations, enabled);
            lilv_nodes_free(designations);
            if (lilv_port_is_a(plugin, port, audio)) {
                (isInput ? audioIn : audioOut).push_back(p);
            } else if (isEnabled && isInput) {
                enabledPort = static_cast<int>(p);
            } else if (lilv_port_is_a(plugin, port, control) && isInput) {
                controlIn.push_back(p);
                LilvNode* value = nullptr;
                lilv_port_get_range(plugin, port, &value, nullptr, nullptr);
                controlValues.push_back(value != nullptr ? lilv_node_as_float(value) : 0.0f);
                lilv_node_free(value);
            } else if (lilv_port_is_a(plugin, port, control) &&
                       lilv_port_has_property(plugin, port, reportsLatency)) {
                latencyPort = static_cast<int>(p);
            }
        }
        for (LilvNode* node : {input, output, audio, control, reportsLatency, designation, enabled})
            lilv_node_free(node);
    }

    bool instantiateAt(double rate, int maxBlock) {
        blockLength = maxBlock;
        options = {
            {LV2_OPTIONS_INSTANCE, 0, map.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
             map.map(LV2_ATOM__Int), &blockLength},
            {LV2_OPTIONS_INSTANCE, 0, map.map(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t),
             map.map(LV2_ATOM__Int), &blockLength},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
        };
        mapFeature = {LV2_URID__map, map.feature()};
        optionsFeature = {LV2_OPTIONS__options, options.data()};
        boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
        features = {&mapFeature, &optionsFeature, &boundedFeature, nullptr};
        instance = lilv_plugin_instantiate(plugin, rate, features.data());
        if (instance == nullptr) return false;
        for (size_t i = 0; i < controlIn.size(); ++i)
            lilv_instance_connect_port(instance, controlIn[i], &controlValues[i]);
        if (latencyPort >= 0)
            lilv_instance_connect_port(instance, static_cast<uint32_t>(latencyPort), &latency);
        if (enabledPort >= 0)
            lilv_instance_connect_port(instance, static_cast<uint32_t>(enabledPort), &enabledValue);
        return true;
    }

    // Deactivation has to come before freeing. Clearing the pointer makes a second call harmless,
    // as when the destructor follows a failed prepare.
    void freeInstance() {
        if (instance == nullptr) return;
        release();
        lilv_instance_free(instance);
        instance = nullptr;
    }

    LilvWorld* world;
    const LilvPlugin* plugin;
    LilvInstance* instance = nullptr;
    bool active = false;
    // A plug-in of the test's own, for the conversions to and from host units.
    std::unique_ptr<QNPlugin> converter;
    std::unique_ptr<LV2HostUnits> units;
    std::vector<uint32_t> audioIn, audioOut, controlIn;
    std::vector<float> controlValues;
    int latencyPort = -1;
    float latency = -1.0f;
    // The lv2:enabled port: 1 processes, 0 bypasses.
    int enabledPort = -1;
    float enabledValue = 1.0f;
    LV2UridMap map;
    int32_t blockLength = 1024;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature{}, optionsFeature{}, boundedFeature{};
    std::vector<const LV2_Feature*> features;
    std::string stateKeyUri = lv2StateUri();
    uint8_t emptyByte = 0;
};

class Lv2Backend : public FormatBackend {
public:
    // Loads this one bundle rather than every installed one. The added slash is needed because
    // lilv expects a bundle URI to end in one. plugin belongs to the world and is null when the
    // bundle lacks the expected URI.
    explicit Lv2Backend(const std::string& bundlePath) : world(lilv_world_new()) {
        LilvNode* bundle = lilv_new_file_uri(world, nullptr, (bundlePath + "/").c_str());
        lilv_world_load_bundle(world, bundle);
        lilv_node_free(bundle);
        LilvNode* uri = lilv_new_uri(world, lv2PluginUri().c_str());
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        lilv_node_free(uri);
    }
    ~Lv2Backend() override { lilv_world_free(world); }

    std::string name() const override { return "lv2"; }
    std::unique_ptr<FormatInstance> instantiate() override {
        if (plugin == nullptr) return nullptr;
        return std::make_unique<Lv2Instance>(world, plugin);
    }

private:
    LilvWorld* world;
    const LilvPlugin* plugin = nullptr;
};

}  // namespace

// The bundle is loaded here already. If the plug-in is not found a backend is still returned, and
// its instantiate answers nullptr.
std::unique_ptr<FormatBackend> makeLv2Backend(const std::string& bundlePath) {
    return std::make_unique<Lv2Backend>(bundlePath);
}

}  // namespace vodrin::formats
