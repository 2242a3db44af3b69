// SPDX-License-Identifier: ISC
#include "Vst2HostedPlugin.h"

#include <array>
#include <cmath>

#include "HostError.h"
#include "VstNames.h"

namespace vodrin::host {

// Maps format-neutral calls onto one PluginInstance, which the constructor loads and then opens,
// so the methods here find it ready. Audio blocks pass straight through, while parameter texts and
// preset names travel through dispatch in fixed 256-byte buffers that are kept terminated on this
// side.
Vst2HostedPlugin::Vst2HostedPlugin(const std::string& path)
    : path_(path), plugin_(PluginInstance::load(path)) {
    plugin_->open();
}

std::string Vst2HostedPlugin::identity() {
    return fourCCText(plugin_->uniqueId());
}

std::string Vst2HostedPlugin::name() {
    std::string effect = plugin_->effectName();
    // The product string stands in when the effect name is empty.
    return effect.empty() ? plugin_->productString() : effect;
}

void Vst2HostedPlugin::setOffline(bool offline) {
    // The process levels audioMasterGetCurrentProcessLevel answers: offline 4, realtime 2.
    plugin_->host().setProcessLevel(offline ? 4 : 2);
}

bool Vst2HostedPlugin::prepare(double sampleRate, int maxBlockFrames) {
    plugin_->prepare(sampleRate, maxBlockFrames);
    // The answer is the state the instance is in after the call.
    return plugin_->isResumed();
}

void Vst2HostedPlugin::process(ChannelBuffers<float>& in, ChannelBuffers<float>& out, int frames) {
    plugin_->processFloat(in, out, frames);
}

void Vst2HostedPlugin::processDouble(ChannelBuffers<double>& in, ChannelBuffers<double>& out,
                                     int frames) {
    plugin_->processDouble(in, out, frames);
}

HostedParameterInfo Vst2HostedPlugin::parameterInfo(int index) {
    HostedParameterInfo info;
    const ParameterInfo vst = plugin_->parameterInfo(index);
    info.name = vst.name;
    info.unit = vst.label;
    info.id = std::to_string(index);
    // NaN stands for an unknown default; test it with isnan, as it compares unequal even to
    // itself.
    info.defaultValue = std::nan("");
    info.automatable = vst.automatable;
    // The flags count only when the properties were delivered. One step means two positions, off
    // and on.
    if (vst.hasProperties && (vst.properties.flags & kVstParameterIsSwitch)) info.steps = 1;
    return info;
}

bool Vst2HostedPlugin::setParameterFromText(int index, const std::string& text) {
    if (index < 0 || index >= parameterCount()) return false;
    std::array<char, 256> buffer{};
    // copy adds no terminator: the zeroed buffer and the spared last byte supply it, so longer
    // text is cut at 255 bytes.
    text.copy(buffer.data(), buffer.size() - 1);
    return plugin_->dispatch(effString2Parameter, index, 0, buffer.data()) != 0;
}

std::vector<std::string> Vst2HostedPlugin::presetNames() {
    std::vector<std::string> names;
    for (VstInt32 i = 0; i < plugin_->numPrograms(); ++i) {
        // A fresh zeroed buffer for each program: one that writes no name yields an empty entry,
        // not the previous name.
        std::array<char, 256> buffer{};
        plugin_->dispatch(effGetProgramNameIndexed, i, -1, buffer.data());
        buffer.back() = '\0';
        names.emplace_back(buffer.data());
    }
    return names;
}

bool Vst2HostedPlugin::loadPreset(int index) {
    if (index < 0 || index >= plugin_->numPrograms()) return false;
    // The program number travels in the value argument, so the index argument stays 0.
    plugin_->dispatch(effSetProgram, 0, index);
    return true;
}

}  // namespace vodrin::host
