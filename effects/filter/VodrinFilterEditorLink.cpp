// SPDX-License-Identifier: ISC
// The filter's editor factory: one VodrinFilterEditor for the effect, owned
// by the caller. Only modules built with the editor part link it.
#include "QNEditorFactory.h"
#include "VodrinFilterEditor.h"

QNEditor* createQNEditor(QNEffect& effect) {
    return new VodrinFilterEditor(&effect);
}
