// SPDX-License-Identifier: ISC
// The host's features as the instance and the UI look them up.
#pragma once

#include <lv2/core/lv2.h>

// The data of the feature named uri, or null when the host offers none (a
// host may pass no list at all, or entries without a name).
const void* findLV2Feature(const LV2_Feature* const* features, const char* uri);
