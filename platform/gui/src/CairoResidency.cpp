// SPDX-License-Identifier: ISC
#include "CairoResidency.h"

#include <cairo.h>
#include <dlfcn.h>

#include <mutex>

namespace VSTGUI {

void keepCairoResident() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The library cairo_version comes from, whatever its file is called.
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&cairo_version), &info) == 0 ||
            info.dli_fname == nullptr)
            return;
        // A reference that is never dropped, on a library already loaded.
        (void)dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    });
}

namespace {
// Pinned as soon as the module is loaded, not only once it draws: cairo's
// pixman allocates tables when it is loaded, so a host that scans the module
// (loads, queries, unloads) would otherwise lose them on every scan.
[[maybe_unused]] const bool pinnedAtLoad = (keepCairoResident(), true);
}  // namespace

}  // namespace VSTGUI
