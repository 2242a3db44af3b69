// Construction and destruction of the adapter: the channel configuration, the
// record's flags and the callback are settled here, once per instance.
#include "VSTAdapter.h"

#include <utility>

#include "QNEditor.h"
#include "QNUtilities.h"
#include "VSTAdapterEditor.h"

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
    // The effect's editor goes to the host through an editor adapter, which
    // the base owns; setEditor also raises the has-editor flag. Making the
    // editor opens no window: that waits for the host's effEditOpen.
    std::unique_ptr<QNEditor> madeEditor(effect->createEditor());
    if (madeEditor != nullptr) {
        setEditor(new VSTAdapterEditor(madeEditor.get(), this));
        effectEditor = madeEditor.release();
    }
}

VSTAdapter::~VSTAdapter() {
    layoutBuffer.reset();
    chunkBuffer.reset();
    if (effectEditor != nullptr) {
        // A host may close the plug-in with the editor still open: closing the
        // editor adapter removes its idle timer and the editor's window before
        // the editor goes. Closing a closed one only closes the editor again.
        if (editor != nullptr) editor->close();
        delete effectEditor;
        effectEditor = nullptr;
    }
    effect.reset();
    // The base deletes the editor adapter.
}
