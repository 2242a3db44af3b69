// SPDX-License-Identifier: ISC
#include "VstNames.h"

#include <cstdio>

namespace vodrin::host {

namespace {

// Turns numbers into texts fit for printing, with a fallback for values that have no name. The two
// flag functions each pass a table of bit and name pairs to flagNames, which strikes out the bits
// it can name and prints what remains through hexWord, so a set bit does not vanish from the
// output.
struct FlagName {
    VstInt32 bit;
    const char* name;
};

// Names come in table order, parted by spaces. With a table that names bits 1 and 4, flags 0x15
// gives those two names and then 0x00000010; flags 0 gives "none".
std::string flagNames(VstInt32 flags, const FlagName* names, size_t count) {
    std::string text;
    // Unsigned, so that the top bit is handled like the others.
    uint32_t rest = static_cast<uint32_t>(flags);
    for (size_t i = 0; i < count; ++i) {
        if (rest & static_cast<uint32_t>(names[i].bit)) {
            if (!text.empty()) text += ' ';
            text += names[i].name;
            rest &= ~static_cast<uint32_t>(names[i].bit);
        }
    }
    if (rest) {
        if (!text.empty()) text += ' ';
        text += hexWord(static_cast<VstInt32>(rest));
    }
    return text.empty() ? "none" : text;
}

}  // namespace

std::string fourCCText(VstInt32 code) {
    std::string text;
    const auto bits = static_cast<uint32_t>(code);
    for (int shift = 24; shift >= 0; shift -= 8) {
        // The cast keeps the lowest byte of the shifted value: 0x56737450 yields 0x56, 0x73, 0x74
        // and 0x50 in turn, which reads VstP.
        const auto c = static_cast<unsigned char>(bits >> shift);
        text += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '.';
    }
    return text;
}

std::string hexWord(VstInt32 code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(code));
    return text;
}

std::string categoryName(VstInt32 category) {
    // The category number is the index, so the order of the names matters. The twelve entries
    // cover 0 to 11; 12 gives "category 12", and so does a negative number in its own form.
    static const char* const kNames[] = {"unknown",         "effect",          "synth",
                                         "analysis",        "mastering",       "spatialiser",
                                         "room effect",     "surround effect", "restoration",
                                         "offline process", "shell",           "generator"};
    if (category >= 0 && category < static_cast<VstInt32>(sizeof kNames / sizeof kNames[0]))
        return kNames[category];
    return "category " + std::to_string(category);
}

std::string effectFlagNames(VstInt32 flags) {
    static const FlagName kNames[] = {{effFlagsHasEditor, "hasEditor"},
                                      {effFlagsCanMono, "canMono"},
                                      {effFlagsCanReplacing, "canReplacing"},
                                      {effFlagsProgramChunks, "programChunks"},
                                      {effFlagsIsSynth, "isSynth"},
                                      {effFlagsNoSoundInStop, "noSoundInStop"},
                                      {effFlagsCanDoubleReplacing, "canDoubleReplacing"}};
    return flagNames(flags, kNames, sizeof kNames / sizeof kNames[0]);
}

std::string parameterFlagNames(VstInt32 flags) {
    static const FlagName kNames[] = {
        {kVstParameterIsSwitch, "isSwitch"},
        {kVstParameterUsesIntegerMinMax, "usesIntegerMinMax"},
        {kVstParameterUsesFloatStep, "usesFloatStep"},
        {kVstParameterUsesIntStep, "usesIntStep"},
        {kVstParameterSupportsDisplayIndex, "supportsDisplayIndex"},
        {kVstParameterSupportsDisplayCategory, "supportsDisplayCategory"},
        {kVstParameterCanRamp, "canRamp"}};
    return flagNames(flags, kNames, sizeof kNames / sizeof kNames[0]);
}

std::string hexDump(const std::vector<uint8_t>& bytes) {
    std::string text;
    // The longest part is an offset: at most 16 hex digits for a 64-bit size, plus the terminator.
    char part[24];
    for (size_t offset = 0; offset < bytes.size(); offset += 16) {
        std::snprintf(part, sizeof part, "%08zx", offset);
        text += part;
        // The first bound ends a short last line, the second a full one: 18 bytes give a line of
        // 16 at 00000000 and a line of 2 at 00000010.
        for (size_t i = offset; i < bytes.size() && i < offset + 16; ++i) {
            std::snprintf(part, sizeof part, " %02x", bytes[i]);
            text += part;
        }
        text += '\n';
    }
    return text;
}

}  // namespace vodrin::host
