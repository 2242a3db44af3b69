// SPDX-License-Identifier: ISC
// Lookup side of the embedded image registry.
#pragma once

#include "ImageResources.h"

namespace VSTGUI {

// Finds the file registered under name; false when there is none.
bool findImageResource(const char* name, ImageResource& found);

}  // namespace VSTGUI
