// SPDX-License-Identifier: ISC
#include "FontCaches.h"

#include <cairo.h>
#ifdef VODRIN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace vodrin::window {

// Resets cairo before calling FcFini, because cairo's cached fonts hold on to fontconfig objects
// until then.
void releaseFontCaches() {
    cairo_debug_reset_static_data();
#ifdef VODRIN_HAVE_FONTCONFIG
    FcFini();
#endif
}

}  // namespace vodrin::window
