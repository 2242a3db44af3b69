// SPDX-License-Identifier: ISC
// Construction of a plug-in instance, channel negotiation and the rate and
// block-size guards.
#include "QNPlugin.h"

#include <cmath>
#include <limits>
#include <utility>

// QNPluginParts repeats these two numbers as literals, so changing one place alone stops the build
// here.
static_assert(QNPluginParts().sampleRate == QNPlugin::DEFAULT_SAMPLE_RATE &&
                  QNPluginParts().blockSize == QNPlugin::DEFAULT_BLOCK_SIZE,
              "an instance is first prepared for the defaults unless told otherwise");

QNPlugin::QNPlugin(std::unique_ptr<QNEffect> wrappedEffect, const QNPluginIdentity& identity_,
                   QNPluginHost* host_, QNPluginParts parts,
                   const QNEffectDescription& description_)
    : effect(std::move(wrappedEffect)), editorFactory(parts.editor), processing(parts.processing),
      identity(identity_), host(host_), description(description_) {
    // Kept for the instance's life: index checks use it, and the bypass takes this number as its
    // index.
    parameterCount = effect->getParameterCount();
    bypassable = hasSoftBypass();
    doubledInputs = (effect->getFlags() & EFFECT_DOUBLED_INPUTS) != 0;
    qn_strncpy(programName, "Default", PROGRAM_NAME_LENGTH, 0);
    if (processing)
        setSampleRateBlockSize(parts.sampleRate, parts.blockSize);
    else
        effect->setControlsOnly();
    negotiateChannels();
    // Installed last, because handleCallback checks indices against parameterCount, which must be
    // set by then.
    effect->setCallback(this, QNPluginCallback);
}

QNEditor* QNPlugin::getEditor() {
    // Asked once: a factory that gives none is not asked again. Making the
    // editor opens no window: that waits for the host.
    if (!editorAsked && !editorFactory.empty()) {
        // Set before make runs, so a nested call during it answers null instead of making a second
        // editor.
        editorAsked = true;
        effectEditor = editorFactory.make(*effect);
    }
    return effectEditor;
}

const QNEffectDescription& QNPlugin::noEffectDescription() {
    // Static because the constructor keeps only a reference to its description, which must outlive
    // every instance.
    static const QNEffectDescription NONE{};
    return NONE;
}

QNPlugin::~QNPlugin() {
    layoutBuffer.reset();
    chunkBuffer.reset();
    // The editor was made with a reference to the effect, so it ends while the effect still
    // exists.
    if (effectEditor != nullptr) editorFactory.end(effectEditor);
    effectEditor = nullptr;
    effect.reset();
}

void QNPlugin::negotiateChannels() {
    // The largest counts of any accepted pair, and the accepted pair with the
    // most channels; of equal sums the earlier pair stays best.
    int32_t bestInputs = 0;
    int32_t bestOutputs = 0;
    for (int32_t inputs = 1; inputs <= NEGOTIATED_CHANNELS; ++inputs) {
        for (int32_t outputs = 1; outputs <= NEGOTIATED_CHANNELS; ++outputs) {
            if (!effect->checkChannelConfig(inputs, outputs)) continue;
            // The two maxima may come from different pairs: an effect accepting just (1, 2) and
            // (2, 1) gets 2 and 2, while the best pair stays (1, 2), as the later sum of 3 is not
            // greater.
            if (inputs > maxInputs) maxInputs = inputs;
            if (outputs > maxOutputs) maxOutputs = outputs;
            if (inputs + outputs > bestInputs + bestOutputs) {
                bestInputs = inputs;
                bestOutputs = outputs;
            }
        }
    }
    acceptsMono = effect->checkChannelConfig(1, 1);
    // Each attempt runs only if the one before was refused. With no pair accepted, the last asks
    // for (0, 0) and both maxima stay 0.
    if (!effect->setChannelConfig(2, 2) && !effect->setChannelConfig(1, 1))
        effect->setChannelConfig(bestInputs, bestOutputs);
}

bool QNPlugin::setChannels(int32_t inputs, int32_t outputs) {
    // With a maximum of 2, a host's 4 inputs become 2 and 3 are refused; 2 are within the maximum
    // and stay 2.
    if (doubledInputs && inputs > maxInputs) {
        if (inputs % 2 != 0) return false;
        inputs /= 2;
    }
    if (inputs > maxInputs || outputs > maxOutputs) return false;
    // Counts within the maxima can still form a pair the effect refuses, so its answer decides.
    return effect->setChannelConfig(inputs, outputs);
}

QNPluginClass QNPlugin::getPluginClass() {
    return qn_pluginClassOf(effect->getCategories());
}

namespace {

// A rate the effect can take, or 0, which it refuses and keeps its own.
float acceptedRate(double rate) {
    // Checked before the cast, since converting a double beyond float's range is undefined.
    if (!std::isfinite(rate) || rate > std::numeric_limits<float>::max()) return 0.0f;
    return static_cast<float>(rate);
}

int32_t acceptedBlockSize(int32_t size) {
    // Caps the upper end only: 2000000 becomes 1048576, while zero and negative sizes pass on
    // unchanged for the effect to judge.
    return size > QNPlugin::MAX_BLOCK_SIZE ? QNPlugin::MAX_BLOCK_SIZE : size;
}

}  // namespace

void QNPlugin::setSampleRate(double rate) {
    // The effect takes both values together, so the one not being changed is read back and handed
    // in again.
    effect->setSampleRateBlockSize(acceptedRate(rate), effect->getBlockSize());
}

void QNPlugin::setBlockSize(int32_t size) {
    effect->setSampleRateBlockSize(effect->getSampleRate(), acceptedBlockSize(size));
}

void QNPlugin::setSampleRateBlockSize(double rate, int32_t size) {
    // One call for both values, so the effect's processing is rebuilt once rather than twice.
    effect->setSampleRateBlockSize(acceptedRate(rate), acceptedBlockSize(size));
}

bool QNPlugin::canProcessDouble() {
    return (effect->getFlags() & EFFECT_DOUBLE_PROCESSING) != 0;
}

bool QNPlugin::hasSoftBypass() {
    // The flag is a veto: an effect that does not set it can be bypassed.
    return (effect->getFlags() & EFFECT_NO_BYPASS) == 0;
}

bool QNPlugin::setBypass(bool bypass) {
    if (!hasSoftBypass()) return false;
    effect->setBypass(bypass);
    return true;
}
