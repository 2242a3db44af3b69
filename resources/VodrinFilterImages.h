// SPDX-License-Identifier: ISC
// The filter editor's images (ids 1000 to 1003, each also at 2x), embedded in the plug-in.
#pragma once

// Makes the images available to the GUI kit's bitmaps; safe to call repeatedly.
void registerVodrinFilterImages();
