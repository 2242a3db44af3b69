// SPDX-License-Identifier: ISC
// The children of a container, in drawing order (last on top).
#pragma once

#include <vector>

#include "CView.h"

namespace VSTGUI {

struct CViewContainer::ViewList {
    std::vector<CView*> views;
};

}  // namespace VSTGUI
