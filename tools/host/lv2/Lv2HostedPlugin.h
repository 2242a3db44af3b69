// SPDX-License-Identifier: ISC
// The LV2 backend of HostedPlugin, through lilv: the plug-in's Turtle says
// which ports there are; every port is connected (audio and CV to buffers,
// atom ports to empty sequences, controls to values), so no plug-in reads a
// dangling pointer. Control inputs are the parameters, normalised over their
// range (logarithmically where the port says so). State is lilv's snapshot
// (port values and the state interface's properties) as Turtle text;
// presets are the bundle's pset:Preset resources.
#pragma once

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

#include <memory>
#include <string>
#include <vector>

#include "HostedPlugin.h"
#include "Lv2UridTable.h"
#include "Lv2World.h"

namespace vodrin::host {

class Lv2HostedPlugin final : public HostedPlugin {
public:
    // Instantiates at 44.1 kHz; prepare() makes a new instance when the rate
    // or the largest block changes, carrying the state. Throws HostError when a
    // required feature is missing or the plug-in refuses to instantiate.
    Lv2HostedPlugin(std::shared_ptr<Lv2World> world, const LilvPlugin* plugin);
    ~Lv2HostedPlugin() override;

    PluginFormat format() const override { return PluginFormat::lv2; }
    std::string location() const override { return bundle_; }
    std::string identity() override { return lv2Uri(plugin_); }
    std::string name() override { return lv2Name(plugin_); }
    std::string vendor() override;
    std::string versionText() override;

    int inputCount() override { return static_cast<int>(audioIn_.size()); }
    int outputCount() override { return static_cast<int>(audioOut_.size()); }
    int latencySamples() override;
    bool supportsDouble() override { return false; }

    bool setDoublePrecision(bool doublePrecision) override { return !doublePrecision; }
    void setOffline(bool) override {}
    bool prepare(double sampleRate, int maxBlockFrames) override;
    void release() override;
    bool isPrepared() const override { return active_; }
    double sampleRate() const override { return rate_; }
    int maxBlock() const override { return maxBlock_; }

    void process(ChannelBuffers<float>& in, ChannelBuffers<float>& out, int frames) override;
    void processDouble(ChannelBuffers<double>& in, ChannelBuffers<double>& out,
                       int frames) override;

    int parameterCount() override { return static_cast<int>(controls_.size()); }
    HostedParameterInfo parameterInfo(int index) override;
    double parameter(int index) override;
    void setParameter(int index, double normalised) override;
    std::string parameterDisplay(int index) override;
    bool setParameterFromText(int index, const std::string& text) override;

    bool hasState() override { return true; }
    std::vector<uint8_t> saveState() override;
    bool restoreState(const std::vector<uint8_t>& state) override;

    std::vector<std::string> presetNames() override;
    bool loadPreset(int index) override;

    // The first X11 UI the plug-in declares, from its UI binary, shown with
    // the current control values. A UI that needs features this host does not
    // give (instance or data access) is not opened.
    bool hasEditor() override;
    bool openEditor(void* parent, int& width, int& height) override;
    void* editorWindow() override { return uiWidget_; }
    void idleEditor() override;
    void closeEditor() override;

    // For the validator's LV2 checks.
    const LilvPlugin* plugin() const { return plugin_; }
    Lv2World& world() { return *world_; }
    LilvInstance* instance() { return instance_; }
    // A control port's plain value (host units) and its port index.
    float plainValue(int index) const;
    void setPlainValue(int index, float value);

    struct Control {
        uint32_t port = 0;
        std::string symbol;
        std::string name;
        std::string unit;
        float minimum = 0.0f, maximum = 1.0f, fallback = 0.0f;
        bool logarithmic = false, integer = false, toggled = false, enabled = false;
        std::vector<std::pair<float, std::string>> scalePoints;
    };
    const std::vector<Control>& controls() const { return controls_; }

private:
    void findPorts();
    void instantiate(double rate, int maxBlock);
    void freeInstance();
    void settle();
    void connectFixedPorts();
    void loadPresets();
    static const void* portValue(const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void setPortValue(const char* symbol, void* self, const void* value, uint32_t size,
                             uint32_t type);

    std::shared_ptr<Lv2World> world_;
    const LilvPlugin* plugin_;
    std::string bundle_;
    LilvInstance* instance_ = nullptr;
    bool active_ = false;
    double rate_ = 44100.0;
    int maxBlock_ = 4096;

    std::vector<uint32_t> audioIn_, audioOut_;
    std::vector<Control> controls_;
    std::vector<float> values_;  // one per control, connected to its port
    std::vector<uint32_t> outputControls_;
    std::vector<float> outputValues_;
    int latencyOutput_ = -1;  // index into outputValues_
    std::vector<uint32_t> cvPorts_;
    std::vector<std::vector<float>> cvBuffers_;
    std::vector<uint32_t> atomPorts_;
    std::vector<bool> atomIsInput_;
    std::vector<std::vector<uint64_t>> atomBuffers_;  // 8-byte aligned, as atoms must be

    Lv2UridTable urids_;
    LV2_URID sequenceUrid_ = 0, chunkUrid_ = 0;
    int32_t blockOption_ = 4096;
    float rateOption_ = 44100.0f;
    std::vector<LV2_Options_Option> options_;
    LV2_Feature mapFeature_{}, unmapFeature_{}, optionsFeature_{}, boundedFeature_{};
    std::vector<const LV2_Feature*> features_;

    struct UiChoice {
        std::string uri, binary, bundle;
    };
    bool chooseUi(UiChoice& choice);
    void* uiLibrary_ = nullptr;
    const LV2UI_Descriptor* uiDescriptor_ = nullptr;
    LV2UI_Handle uiHandle_ = nullptr;
    void* uiWidget_ = nullptr;
    const LV2UI_Idle_Interface* uiIdle_ = nullptr;

    bool presetsLoaded_ = false;
    std::vector<std::pair<std::string, LilvNode*>> presets_;  // label, resource
};

}  // namespace vodrin::host
