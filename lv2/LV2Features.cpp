// SPDX-License-Identifier: ISC
#include "LV2Features.h"

#include <cstring>

// Walks the list up to its null end pointer; the first match wins, even if its data is null.
const void* findLV2Feature(const LV2_Feature* const* features, const char* uri) {
    if (features == nullptr) return nullptr;
    for (const LV2_Feature* const* f = features; *f != nullptr; ++f)
        if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
    return nullptr;
}
