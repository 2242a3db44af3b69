// SPDX-License-Identifier: ISC
// A module without an editor part: no editor, and nothing of one linked.
#include "QNEditorFactory.h"

QNEditorFactory qn_linkedEditorFactory() {
    return QNEditorFactory();
}
