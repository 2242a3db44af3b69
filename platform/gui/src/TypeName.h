// SPDX-License-Identifier: ISC
// isTypeOf helper: compares a class name.
#pragma once

#include <cstring>

namespace VSTGUI {

inline bool sameTypeName(const char* asked, const char* name) {
    return asked != nullptr && std::strcmp(asked, name) == 0;
}

}  // namespace VSTGUI
