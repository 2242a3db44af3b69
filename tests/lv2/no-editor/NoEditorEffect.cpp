// SPDX-License-Identifier: ISC
// An effect without an editor, built as an LV2 bundle of its own: one gain
// parameter, channels passed through scaled. Its bundle must have no UI.
#include "QNEffect.h"
#include "QNPlugin.h"
#include "QNPluginIdentity.h"

namespace {

class NoEditorEffect : public QNEffect {
public:
    NoEditorEffect(int32_t pluginType, int32_t channelMode)
        : QNEffect(pluginType, channelMode, 1, 1, 0, 0) {
        init();
    }

    float getParameterDefault(int32_t) override { return 1.0f; }

    void processFloat(float** inputs, float** outputs, int32_t frames) override {
        const float gain = getParameter(0);
        for (int32_t c = 0; c < getOutputCount(); ++c)
            for (int32_t i = 0; i < frames; ++i) outputs[c][i] = inputs[c][i] * gain;
    }
};

}  // namespace

QNEffect* createQNEffect(int32_t pluginType, int32_t channelMode) {
    return new NoEditorEffect(pluginType, channelMode);
}

const QNPluginIdentity& getQNPluginIdentity() {
    static const QNPluginIdentity IDENTITY = {
        "vodrin no editor",
        "zorvan",
        "zorvan vodrin no editor",
        1000,
        "1.0.0",
        qn_fourCC('n', 'o', 'e', 'd'),
        "urn:vodrin:tests:no-editor",
        {'v', 'o', 'd', 'r', 'i', 'n', ' ', 'n', 'o', ' ', 'e', 'd', 'i', 't', 'o', 'r'},
        PLUGIN_TYPE_EFFECT,
        CHANNEL_MODE_NEGOTIATED};
    return IDENTITY;
}

// No model of its own: its one parameter plain 0..1.
const QNEffectDescription& getQNEffectDescription() {
    return QNPlugin::noEffectDescription();
}
