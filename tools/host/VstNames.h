// SPDX-License-Identifier: ISC
// Texts for the numbers a VST 2.4 plug-in reports: four-character codes,
// categories, flags and parameter property flags. Used by every command that
// prints a plug-in's identity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VstAbi.h"

namespace vodrin::host {

// 'VstP' style: the four bytes, most significant first, non-printable as '.'.
std::string fourCCText(VstInt32 code);
// "0x56737450".
std::string hexWord(VstInt32 code);
// "effect", "synth", ... or "category N".
std::string categoryName(VstInt32 category);
// "hasEditor canReplacing ..." for the set bits, unknown bits as "0x...".
std::string effectFlagNames(VstInt32 flags);
std::string parameterFlagNames(VstInt32 flags);
// Lower-case hex, 16 bytes a line with the offset first.
std::string hexDump(const std::vector<uint8_t>& bytes);

}  // namespace vodrin::host
