// SPDX-License-Identifier: ISC
// Construction and destruction of the adapter: the record's counts and flags
// are settled here, once per instance, from what the core negotiated.
#include "VSTAdapter.h"

#include <utility>

#include "QNEditor.h"
#include "VSTAdapterEditor.h"

VSTAdapter::VSTAdapter(audioMasterCallback audioMaster, std::unique_ptr<QNEffect> wrappedEffect,
                       QNEditorFactory editorFactory)
    : AudioEffectX(audioMaster, 1, wrappedEffect->getParameterCount()),
      plugin(std::make_unique<QNPlugin>(std::move(wrappedEffect), getQNPluginIdentity(), this,
                                        QNPluginParts::soundAndWindow(editorFactory),
                                        getQNEffectDescription())) {
    setUniqueID(plugin->getIdentity().uniqueID);
    setInitialDelay(plugin->getLatency());
    cEffect.numInputs = plugin->getHostInputCount();
    cEffect.numOutputs = plugin->getMaxOutputs();
    if (plugin->canMono()) canMono();
    programsAreChunks();
    canProcessReplacing();
    canDoubleReplacing(plugin->canProcessDouble());
    // The effect's editor goes to the host through an editor adapter, which
    // the base owns; setEditor also raises the has-editor flag.
    if (plugin->hasEditorFactory()) setEditor(new VSTAdapterEditor(*plugin, this));
}

VSTAdapter::~VSTAdapter() {
    // A host may close the plug-in with the editor still open: closing the
    // editor adapter removes its idle timer and the editor's window before
    // the editor goes. Closing a closed one only closes the editor again.
    if (editor != nullptr) editor->close();
    plugin.reset();
    // The base deletes the editor adapter.
}
