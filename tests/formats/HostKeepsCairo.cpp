// SPDX-License-Identifier: ISC
// Desktop hosts keep cairo loaded for their own windows, and so do these test
// hosts: otherwise unloading a plug-in unloads cairo with it, and the pools
// cairo keeps for the life of the process read as leaks.
#include <cairo.h>

namespace {

const int CAIRO_KEPT = cairo_version();

}  // namespace
