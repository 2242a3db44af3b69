// SPDX-License-Identifier: ISC
// The validator's side of the allocation probe: finds the probe's functions in
// the running process (present only when vodrin-alloc-probe.so is preloaded).
#pragma once

#include <string>

#include "AllocProbe.h"

namespace vodrin::validate {

bool allocProbeLoaded();
void allocProbeMarkAudioThread(bool on);
void allocProbeReset();
VodrinAllocCounts allocProbeRead();

// The probe library to preload: next to the running executable, in its
// validate/ folder, in ../lib/vodrin/ when installed, or where the build put
// it. Empty when none exists.
std::string findAllocProbeLibrary();

// True when this binary runs under a sanitizer that owns malloc, which
// refuses a preloaded allocator.
bool sanitizerOwnsMalloc();

}  // namespace vodrin::validate
