// SPDX-License-Identifier: ISC
// How a plug-in instance comes by its editor. The sound and the window are
// separate parts of an effect library: its DSP part defines createQNEffect,
// its editor part createQNEditor. A module built with the editor part links
// qn_editor_linked, whose qn_linkedEditorFactory answers that factory; a
// module without it (a DSP-only binary, an effect that has no editor) links
// qn_editor_none, which answers an empty factory, so that nothing of the
// editor, the GUI kit or its libraries is linked into it.
#pragma once

class QNEditor;
class QNEffect;

struct QNEditorFactory {
    // A new editor for the effect, to be ended with end; null when there is none.
    QNEditor* (*make)(QNEffect& effect) = nullptr;
    void (*end)(QNEditor* editor) = nullptr;

    bool empty() const { return make == nullptr || end == nullptr; }
};

// The effect's editor, owned by the caller: each effect library's editor part
// provides it beside createQNEffect.
QNEditor* createQNEditor(QNEffect& effect);

// The editor factory linked into this module, or an empty one.
QNEditorFactory qn_linkedEditorFactory();
