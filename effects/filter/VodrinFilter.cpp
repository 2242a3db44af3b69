// SPDX-License-Identifier: ISC
// VodrinFilter's identity: construction, parameters, layouts, flags, latency
// and the clip indicator, and the factory.
#include "VodrinFilter.h"

#include <cstring>

#include "QNEffectCategories.h"

namespace {

// Answers queries about the effect's identity, parameters, layouts and clipping. Parameter queries
// share one constant table read by index, and an index or layout not handled here goes on to
// QNEffect. Flags and categories are added to the base's own.
struct ParameterDescription {
    int32_t id;
    float defaultValue;
    // 1 leaves the step count to the base class; 2 marks a switch.
    int32_t steps;
};

// Four-character IDs with the first character in the most significant byte.
constexpr int32_t fourCharacters(char a, char b, char c, char d) {
    // Going through uint8_t stops a negative char from spreading its sign over the other bytes.
    // 'E', 'Q', 'G', 'a' gives 0x45514761.
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

// Rows must follow the PARAMETER_ index constants, as the index selects the row directly.
const ParameterDescription PARAMETERS[VodrinFilter::PARAMETER_COUNT] = {
    {fourCharacters('E', 'Q', 'G', 'a'), 0.5f, 1},  // "EQ Gain"
    {fourCharacters('E', 'Q', 'F', 'r'), 0.5f, 1},  // "EQ Freq"
    {fourCharacters('E', 'Q', '1', '0'), 0.0f, 2},  // "EQ Freq x10"
    {fourCharacters('A', 'c', 't', 'v'), 1.0f, 2},  // "Active"
};

bool isFilterParameter(int32_t index) {
    return index >= 0 && index < VodrinFilter::PARAMETER_COUNT;
}

// Bit 0x01 of the flags is set as the effect always has; nothing reads it.
constexpr int32_t FILTER_FLAGS = EFFECT_DOUBLE_PROCESSING | 0x01;
constexpr int32_t FILTER_CATEGORIES = CATEGORY_EQUALISER;

}  // namespace

// Entries are parameter indices in display order: here "Active" leads, while the split layout puts
// it second.
const int32_t VodrinFilter::LAYOUTGENERIC[PARAMETER_COUNT] = {3, 0, 1, 2};
const int32_t VodrinFilter::LAYOUTSPLIT[PARAMETER_COUNT] = {0, 3, 1, 2};

VodrinFilter::VodrinFilter(int32_t pluginType, int32_t channelMode)
    : QNEffect(pluginType, channelMode, 1, PARAMETER_COUNT, 0, 1) {
    // Called from this body, when the members are initialised and virtual calls reach this class's
    // overrides.
    QNEffect::init();
}

VodrinFilter::~VodrinFilter() {
    // Runs before the members are destroyed, so the input buffers still exist here.
    QNEffect::deinit();
}

int32_t VodrinFilter::getFlags() {
    return QNEffect::getFlags() | FILTER_FLAGS;
}

int32_t VodrinFilter::getCategories() {
    return QNEffect::getCategories() | FILTER_CATEGORIES;
}

int32_t VodrinFilter::getLatency() {
    return LATENCY;
}

int32_t VodrinFilter::getParameterID(int32_t index) {
    if (!isFilterParameter(index)) return QNEffect::getParameterID(index);
    return PARAMETERS[index].id;
}

float VodrinFilter::getParameterDefault(int32_t index) {
    if (!isFilterParameter(index)) return QNEffect::getParameterDefault(index);
    return PARAMETERS[index].defaultValue;
}

int32_t VodrinFilter::getParameterStepCount(int32_t index) {
    // The range check must come first, since it guards the table read after it.
    if (!isFilterParameter(index) || PARAMETERS[index].steps <= 1) {
        return QNEffect::getParameterStepCount(index);
    }
    return PARAMETERS[index].steps;
}

int32_t VodrinFilter::getParameterLayout(int32_t layout, int32_t part, int32_t* indices) {
    const int32_t* list = nullptr;
    if (layout == 0 && part == 1) list = LAYOUTGENERIC;
    if (layout == 1 && part == 2) list = LAYOUTSPLIT;
    if (list == nullptr) return QNEffect::getParameterLayout(layout, part, indices);
    // A null pointer asks for the count alone; otherwise the caller needs room for four indices.
    // Both lists have the same length, so one size serves either.
    if (indices != nullptr) std::memcpy(indices, list, sizeof(LAYOUTGENERIC));
    return PARAMETER_COUNT;
}

int32_t VodrinFilter::getClip(int32_t index) {
    if (index != 0) return QNEffect::getClip(index);
    // Relaxed order suffices for a lone flag that publishes no other data. Reading does not clear
    // it.
    return clipped.load(std::memory_order_relaxed);
}

QNEffect* createQNEffect(int32_t pluginType, int32_t channelMode) {
    return new VodrinFilter(pluginType, channelMode);
}
