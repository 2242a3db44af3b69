// Construction and destruction of the adapter: the channel configuration, the
// record's flags and the callback are settled here, once per instance.
#include "VSTAdapter.h"

#include <utility>

#include "QNUtilities.h"

VSTAdapter::VSTAdapter(audioMasterCallback audioMaster, std::unique_ptr<QNEffect> wrappedEffect)
    : AudioEffectX(audioMaster, 1, wrappedEffect->getParameterCount()),
      effect(std::move(wrappedEffect)) {
    parameterCount = effect->getParameterCount();
    doubledInputs = (effect->getFlags() & EFFECT_DOUBLED_INPUTS) != 0;
    qn_strncpy(programName, "Default", 24, 0);
    setUniqueID(vstFourCC('h', 'z', 'q', 'k'));
    setInitialDelay(effect->getLatency());
    // The base's starting rate and block size; the effect rebuilds for them.
    effect->setSampleRateBlockSize(sampleRate, blockSize);

    // The largest counts of any accepted pair, and the accepted pair with the
    // most channels; of equal sums the earlier pair stays best.
    int32_t bestInputs = 0;
    int32_t bestOutputs = 0;
    for (int32_t inputs = 1; inputs <= 2; ++inputs) {
        for (int32_t outputs = 1; outputs <= 2; ++outputs) {
            if (!effect->checkChannelConfig(inputs, outputs)) continue;
            if (inputs > maxInputs) maxInputs = inputs;
            if (outputs > maxOutputs) maxOutputs = outputs;
            if (inputs + outputs > bestInputs + bestOutputs) {
                bestInputs = inputs;
                bestOutputs = outputs;
            }
        }
    }
    cEffect.numInputs = doubledInputs ? maxInputs * 2 : maxInputs;
    cEffect.numOutputs = maxOutputs;
    if (effect->checkChannelConfig(1, 1)) canMono();
    if (!effect->setChannelConfig(2, 2) && !effect->setChannelConfig(1, 1))
        effect->setChannelConfig(bestInputs, bestOutputs);

    programsAreChunks();
    canProcessReplacing();
    canDoubleReplacing((effect->getFlags() & EFFECT_DOUBLE_PROCESSING) != 0);
    effect->setCallback(this, VSTAdapterCallback);
    // The effect's editor (createEditor) is presented to the host through an
    // AEffEditor adapter handed to setEditor; until that adapter exists the
    // plug-in offers no editor and effectEditor stays null.
}

VSTAdapter::~VSTAdapter() {
    layoutBuffer.reset();
    chunkBuffer.reset();
    // effectEditor stays null while no editor adapter exists. Once it is set,
    // this is where a still-open editor adapter is closed (a host may close
    // the plug-in with its window open) and the editor deleted, before the
    // effect; the base then deletes the editor adapter.
    effect.reset();
}
