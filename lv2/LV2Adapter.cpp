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

#include "LV2Identity.h"
#include "QNFlushDenormals.h"

QNEffect* createQNEffect(int32_t pluginType, int32_t channelMode);

namespace {

const void* findFeature(const LV2_Feature* const* features, const char* uri) {
    if (features == nullptr) return nullptr;
    for (const LV2_Feature* const* f = features; *f != nullptr; ++f)
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
    return nullptr;
}

// The host's largest block from its options (the nominal one when it gives
// no largest), or 0 when it tells neither.
int32_t announcedBlockSize(const LV2_Feature* const* features, const LV2_URID_Map* map) {
    const auto* options =
        static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options));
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
    const auto* map = static_cast<const LV2_URID_Map*>(findFeature(features, LV2_URID__map));
    int32_t blockSize = announcedBlockSize(features, map);
    if (blockSize <= 0) blockSize = DEFAULT_BLOCK_SIZE;
    if (blockSize > MAX_BLOCK_SIZE) blockSize = MAX_BLOCK_SIZE;
    std::unique_ptr<QNEffect> effect(createQNEffect(2, 0));
    if (effect == nullptr) return nullptr;
    effect->setSampleRateBlockSize(static_cast<float>(sampleRate), blockSize);
    return new LV2Adapter(std::move(effect), blockSize, map);
}

LV2Adapter::LV2Adapter(std::unique_ptr<QNEffect> effect_, int32_t blockSize_,
                       const LV2_URID_Map* map)
    : effect(std::move(effect_)), blockSize(blockSize_) {
    units = createLV2HostUnits(*effect);
    layout = LV2PortLayout::of(*effect);
    if (layout.inputs > 0) effect->setChannelConfig(layout.inputs, layout.outputs);
    controls.assign(static_cast<size_t>(layout.parameters), nullptr);
    appliedControls.assign(static_cast<size_t>(layout.parameters),
                           std::numeric_limits<float>::quiet_NaN());
    inputs.assign(static_cast<size_t>(layout.inputs), nullptr);
    outputs.assign(static_cast<size_t>(layout.outputs), nullptr);
    pieceInputs.assign(static_cast<size_t>(layout.inputs), nullptr);
    pieceOutputs.assign(static_cast<size_t>(layout.outputs), nullptr);
    if (map != nullptr) {
        chunkType = map->map(map->handle, LV2_ATOM__Chunk);
        stateKey = map->map(map->handle, lv2Identity().stateUri().c_str());
    }
}

LV2Adapter::~LV2Adapter() = default;

void LV2Adapter::connectPort(uint32_t port, void* data) {
    if (layout.isParameter(port)) {
        controls[port] = static_cast<const float*>(data);
    } else if (port == static_cast<uint32_t>(layout.latency)) {
        latencyPort = static_cast<float*>(data);
    } else if (layout.isInput(port)) {
        inputs[port - static_cast<uint32_t>(layout.firstInput)] = static_cast<float*>(data);
    } else if (layout.isOutput(port)) {
        outputs[port - static_cast<uint32_t>(layout.firstOutput)] = static_cast<float*>(data);
    }
}

void LV2Adapter::activate() {
    effect->resetProcessing();
}

void LV2Adapter::deactivate() {
    effect->resetProcessing();
}

void LV2Adapter::applyPortValues() {
    for (int32_t i = 0; i < layout.parameters; ++i) {
        const float* port = controls[static_cast<size_t>(i)];
        if (port == nullptr) continue;
        const float value = *port;
        // A port that holds no number keeps the parameter as it is.
        if (!std::isfinite(value) || value == appliedControls[static_cast<size_t>(i)]) continue;
        appliedControls[static_cast<size_t>(i)] = value;
        effect->setParameter(i, units->toNormalised(i, value), false, true);
    }
}

void LV2Adapter::adoptPortValues() {
    for (int32_t i = 0; i < layout.parameters; ++i) {
        const float* port = controls[static_cast<size_t>(i)];
        if (port != nullptr && std::isfinite(*port))
            appliedControls[static_cast<size_t>(i)] = *port;
    }
}

void LV2Adapter::run(uint32_t sampleCount) {
    applyPortValues();
    if (latencyPort != nullptr) *latencyPort = static_cast<float>(effect->getLatency());
    // The channels in use: the leading connected inputs, as many outputs.
    int32_t connectedInputs = 0;
    while (connectedInputs < layout.inputs && inputs[static_cast<size_t>(connectedInputs)])
        ++connectedInputs;
    int32_t connectedOutputs = 0;
    while (connectedOutputs < layout.outputs && outputs[static_cast<size_t>(connectedOutputs)])
        ++connectedOutputs;
    int32_t channels = connectedInputs < connectedOutputs ? connectedInputs : connectedOutputs;
    if (channels > 0 && channels != effect->getInputCount() &&
        !effect->setChannelConfig(channels, channels))
        channels = 0;
    if (channels > 0) processPieces(channels, sampleCount);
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

void LV2Adapter::processPieces(int32_t channels, uint32_t sampleCount) {
    QNHelpers::ScopedFlushDenormals noSubnormals;
    for (uint32_t done = 0; done < sampleCount;) {
        const uint32_t left = sampleCount - done;
        const int32_t piece =
            left > static_cast<uint32_t>(blockSize) ? blockSize : static_cast<int32_t>(left);
        for (int32_t c = 0; c < channels; ++c) {
            pieceInputs[static_cast<size_t>(c)] = inputs[static_cast<size_t>(c)] + done;
            pieceOutputs[static_cast<size_t>(c)] = outputs[static_cast<size_t>(c)] + done;
        }
        if (effect->checkProcessing(piece)) {
            effect->processFloat(pieceInputs.data(), pieceOutputs.data(), piece);
        } else {
            // Not activated: silence rather than whatever the buffers held.
            for (int32_t c = 0; c < channels; ++c)
                std::memset(pieceOutputs[static_cast<size_t>(c)], 0,
                            sizeof(float) * static_cast<size_t>(piece));
        }
        done += static_cast<uint32_t>(piece);
    }
}
