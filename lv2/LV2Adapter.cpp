// SPDX-License-Identifier: ISC
// Construction, ports and processing of the LV2 instance. connect_port and
// run come from the host's audio thread: they only read and write what was
// sized at construction.
#include "LV2Adapter.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "LV2Features.h"
#include "LV2Uris.h"

namespace {

// The host's largest block from its options (the nominal one when it gives
// no largest), or 0 when it tells neither.
int32_t announcedBlockSize(const LV2_Feature* const* features, const LV2_URID_Map* map) {
    const auto* options =
        static_cast<const LV2_Options_Option*>(findLV2Feature(features, LV2_OPTIONS__options));
    if (options == nullptr || map == nullptr) return 0;
    const LV2_URID maxKey = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
    const LV2_URID nominalKey = map->map(map->handle, LV2_BUF_SIZE__nominalBlockLength);
    const LV2_URID intType = map->map(map->handle, LV2_ATOM__Int);
    int32_t largest = 0;
    int32_t nominal = 0;
    for (const LV2_Options_Option* o = options; o->key != 0; ++o) {
        if (o->type != intType || o->size != sizeof(int32_t) || o->value == nullptr) continue;
        const int32_t value = *static_cast<const int32_t*>(o->value);
        if (o->key == maxKey) largest = value;
        if (o->key == nominalKey) nominal = value;
    }
    return largest > 0 ? largest : (nominal > 0 ? nominal : 0);
}

}  // namespace

LV2Adapter* LV2Adapter::create(double sampleRate, const LV2_Feature* const* features) {
    if (!std::isfinite(sampleRate) || sampleRate <= 0.0 ||
        sampleRate > static_cast<double>(std::numeric_limits<float>::max()))
        return nullptr;
    const auto* map = static_cast<const LV2_URID_Map*>(findLV2Feature(features, LV2_URID__map));
    int32_t blockSize = announcedBlockSize(features, map);
    if (blockSize <= 0) blockSize = DEFAULT_BLOCK_SIZE;
    // Prepared once, for the host's rate and block size; the core caps an
    // absurd block size.
    std::unique_ptr<QNPlugin> plugin =
        QNPlugin::create(nullptr, QNPluginParts::soundAt(sampleRate, blockSize));
    if (plugin == nullptr) return nullptr;
    return new LV2Adapter(std::move(plugin), map);
}

LV2Adapter::LV2Adapter(std::unique_ptr<QNPlugin> plugin_, const LV2_URID_Map* map)
    : plugin(std::move(plugin_)) {
    units = createLV2HostUnits(*plugin);
    layout = LV2PortLayout::of(*plugin);
    controls.assign(static_cast<size_t>(layout.parameters), nullptr);
    appliedControls.assign(static_cast<size_t>(layout.parameters),
                           std::numeric_limits<float>::quiet_NaN());
    appliedEnabled = std::numeric_limits<float>::quiet_NaN();
    inputs.assign(static_cast<size_t>(layout.inputs), nullptr);
    outputs.assign(static_cast<size_t>(layout.outputs), nullptr);
    if (map != nullptr) {
        chunkType = map->map(map->handle, LV2_ATOM__Chunk);
        stateKey = map->map(map->handle, lv2StateUri().c_str());
    }
}

LV2Adapter::~LV2Adapter() = default;

void LV2Adapter::connectPort(uint32_t port, void* data) {
    if (layout.isParameter(port)) {
        controls[port] = static_cast<const float*>(data);
    } else if (port == static_cast<uint32_t>(layout.enabled)) {
        enabledPort = static_cast<const float*>(data);
    } else if (port == static_cast<uint32_t>(layout.latency)) {
        latencyPort = static_cast<float*>(data);
    } else if (layout.isInput(port)) {
        inputs[port - static_cast<uint32_t>(layout.firstInput)] = static_cast<float*>(data);
    } else if (layout.isOutput(port)) {
        outputs[port - static_cast<uint32_t>(layout.firstOutput)] = static_cast<float*>(data);
    }
}

void LV2Adapter::activate() {
    plugin->resetProcessing();
}

void LV2Adapter::deactivate() {
    plugin->resetProcessing();
}

void LV2Adapter::applyPortValues() {
    for (int32_t i = 0; i < layout.parameters; ++i) {
        const float* port = controls[static_cast<size_t>(i)];
        if (port == nullptr) continue;
        const float value = *port;
        // A port that holds no number keeps the parameter as it is.
        if (!std::isfinite(value) || value == appliedControls[static_cast<size_t>(i)]) continue;
        appliedControls[static_cast<size_t>(i)] = value;
        plugin->setParameter(i, units->toNormalised(i, value));
    }
    // lv2:enabled: 0 bypasses (the input delayed by the latency).
    if (enabledPort != nullptr && std::isfinite(*enabledPort) && *enabledPort != appliedEnabled) {
        appliedEnabled = *enabledPort;
        plugin->setValue(plugin->getBypassIndex(),
                         units->toNormalised(plugin->getBypassIndex(), appliedEnabled));
    }
}

void LV2Adapter::adoptPortValues() {
    for (int32_t i = 0; i < layout.parameters; ++i) {
        const float* port = controls[static_cast<size_t>(i)];
        if (port != nullptr && std::isfinite(*port))
            appliedControls[static_cast<size_t>(i)] = *port;
    }
    if (enabledPort != nullptr && std::isfinite(*enabledPort)) appliedEnabled = *enabledPort;
}

void LV2Adapter::run(uint32_t sampleCount) {
    applyPortValues();
    if (latencyPort != nullptr) *latencyPort = static_cast<float>(plugin->getLatency());
    // The channels in use: the leading connected inputs, as many outputs (a
    // mono host connects the first of each only).
    int32_t connectedInputs = 0;
    while (connectedInputs < layout.inputs && inputs[static_cast<size_t>(connectedInputs)])
        ++connectedInputs;
    int32_t connectedOutputs = 0;
    while (connectedOutputs < layout.outputs && outputs[static_cast<size_t>(connectedOutputs)])
        ++connectedOutputs;
    int32_t channels = connectedInputs < connectedOutputs ? connectedInputs : connectedOutputs;
    if (channels > 0 &&
        (channels != plugin->getInputCount() || channels != plugin->getOutputCount()) &&
        !plugin->setChannels(channels, channels))
        channels = 0;
    // The core processes any length (in pieces of the block size) and
    // silences the outputs of a block it refuses (not activated).
    if (channels > 0) plugin->processFloatRun(inputs.data(), outputs.data(), sampleCount);
    // Connected outputs beyond the processed channels repeat the first (a
    // mono source on a stereo output), or are silent when nothing was processed.
    for (int32_t c = channels; c < layout.outputs; ++c) {
        float* out = outputs[static_cast<size_t>(c)];
        if (out == nullptr) continue;
        if (channels > 0) {
            if (out != outputs[0]) std::memmove(out, outputs[0], sizeof(float) * sampleCount);
        } else {
            std::memset(out, 0, sizeof(float) * sampleCount);
        }
    }
}
