// SPDX-License-Identifier: ISC
// VodrinFilter's parameter texts: names, units and value texts.
#include <cmath>

#include "QNHelpersText.h"
#include "VodrinFilter.h"

namespace {

// Indexed directly by parameter number, so the order here must follow the PARAMETER_ constants.
// Each entry packs one name in several lengths, longest first and separated by newlines, and is
// handed over whole.
const char* const NAMES[VodrinFilter::PARAMETER_COUNT] = {
    "EQ Gain\nEQ G\nEQG",
    "EQ Freq\nEQ F\nEQF",
    "EQ Freq x10\nEQ x10\nx10",
    "Active\nAct",
};

// Guards the lookup in NAMES: a negative index or PARAMETER_COUNT itself would read outside the
// table.
bool isFilterParameter(int32_t index) {
    return index >= 0 && index < VodrinFilter::PARAMETER_COUNT;
}

// The parameters whose value text comes from ONOFFNAMES; the others keep the base class's text.
bool isSwitch(int32_t index) {
    return index == VodrinFilter::PARAMETER_EQ_FREQ_X10 || index == VodrinFilter::PARAMETER_ACTIVE;
}

// A plain cast would turn a length of -1 into 4294967295 and lift the bound on the copy, so
// negative lengths become 0.
uint32_t bufferLength(int32_t length) {
    return length > 0 ? static_cast<uint32_t>(length) : 0u;
}

}  // namespace

const char* const VodrinFilter::ONOFFNAMES[2] = {"Off", "On"};

void VodrinFilter::getParameterNameString(int32_t index, char* text, int32_t length) {
    if (!isFilterParameter(index)) {
        QNEffect::getParameterNameString(index, text, length);
        return;
    }
    qn_strncpy(text, NAMES[index], bufferLength(length), 0);
}

void VodrinFilter::getParameterUnitString(int32_t index, char* text, int32_t length) {
    if (index == PARAMETER_EQ_GAIN) {
        qn_strncpy(text, "dB", bufferLength(length), 0);
    } else if (index == PARAMETER_EQ_FREQ) {
        qn_strncpy(text, "Hz", bufferLength(length), 0);
    } else {
        QNEffect::getParameterUnitString(index, text, length);
    }
}

bool VodrinFilter::getParameterValueStringFromValue(int32_t index, char* text, int32_t length,
                                                    float value) {
    if (!isSwitch(index)) {
        return QNEffect::getParameterValueStringFromValue(index, text, length, value);
    }
    // The step indexes a two-entry table, so it has to be 0 or 1; isSwitch lets only the two
    // switches get this far.
    const int32_t step = getParameterStepFromValue(index, value);
    qn_strncpy(text, ONOFFNAMES[step], bufferLength(length), 0);
    return true;
}

// The texts of the values in force: the tilt as the gain of the lifted side
// (lows or highs read the same), and the corner before the x10 factor.
void VodrinFilter::getParameterValueString(int32_t index, char* text, int32_t length) {
    if (index == PARAMETER_EQ_GAIN) {
        // The sign only tells which side is lifted, so it is dropped: 0.5 and -0.5 both give a
        // gain of 1.5, and a flat tilt of 0 gives 1.0, which is 0 dB.
        const double lift = std::fabs(gainTarget.load(std::memory_order_relaxed)) + 1.0;
        QNHelpers::dB2string(static_cast<float>(lift), text, length, false, 1);
    } else if (index == PARAMETER_EQ_FREQ) {
        // Stored by updateFrequency before the x10 factor is applied, so switching x10 leaves this
        // text alone.
        const double corner = frequency.load(std::memory_order_relaxed);
        QNHelpers::float2string(static_cast<float>(corner), text, length, false, 1);
    } else {
        QNEffect::getParameterValueString(index, text, length);
    }
}
