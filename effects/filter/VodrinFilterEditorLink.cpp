// SPDX-License-Identifier: ISC
// The filter's editor hook: one VodrinFilterEditor for this effect, owned by
// the caller.
#include "VodrinFilter.h"
#include "VodrinFilterEditor.h"

QNEditor* VodrinFilter::createEditor() {
    return new VodrinFilterEditor(this);
}
