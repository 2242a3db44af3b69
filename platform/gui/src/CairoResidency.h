// SPDX-License-Identifier: ISC
// Keeps cairo loaded for the rest of the process from the kit's load on.
#pragma once

namespace VSTGUI {

// Cairo keeps process-long pools and caches (freed contexts and patterns,
// compositors), and pixman, which it loads, allocates its tables when it is
// loaded. A plug-in unloaded by a host that has no cairo of its own would
// take these libraries with it and lose that memory on every load and
// unload. Kept resident, they are reused by the next load instead, as in a
// host that links cairo itself. Releasing them is not an option: nothing
// can free pixman's tables, and resetting cairo's static data would break a
// host that draws with cairo at the same time.
void keepCairoResident();

}  // namespace VSTGUI
