// SPDX-License-Identifier: ISC
// A module built with its effect's editor part: the effect's createQNEditor.
#include "QNEditor.h"
#include "QNEditorFactory.h"

namespace {

void endEditor(QNEditor* editor) {
    delete editor;
}

}  // namespace

QNEditorFactory qn_linkedEditorFactory() {
    QNEditorFactory factory;
    factory.make = createQNEditor;
    factory.end = endEditor;
    return factory;
}
