// SPDX-License-Identifier: ISC
// The parameter model: descriptions with plain ranges, normalised <-> plain,
// texts for any value and back, the bypass as one more switch, and the
// factory presets. Everything here runs on the host's user-interface thread
// (texts, descriptions) or is a plain calculation (conversions).
#include <cctype>
#include <cmath>
#include <cstring>

#include "QNHelpersText.h"
#include "QNPlugin.h"

namespace {

// The bypass's ID where a format numbers parameters by ID: "byps", outside
// the range of indices that IDs may equal.
constexpr int32_t BYPASS_ID = qn_fourCC('b', 'y', 'p', 's');
// Indexed by step number. getValueText writes these words and readValueText accepts them, so a
// shown text can be typed back.
const char* const OFF_ON[2] = {"Off", "On"};

// NaN fails both comparisons and comes back unchanged, which is why setValue and toPlain deal with
// it before they clamp.
float clampUnit(float value) {
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// A negative length becomes 0 here; a bare cast to unsigned would turn it into a huge one.
uint32_t bufferLength(int32_t length) {
    return length > 0 ? static_cast<uint32_t>(length) : 0u;
}

// The symbol rule for a parameter whose model gives none: the longest name
// in lower case, every run of other characters one underscore.
void symbolFromName(const char* name, char* symbol, int32_t length) {
    int32_t n = 0;
    bool gap = false;
    // A line break ends the name as the terminator does, so only the first line of a name shapes
    // its symbol.
    for (const char* c = name; *c != '\0' && *c != '\n' && n < length; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        // Bytes from 0x80 up count as separators whatever the locale says. The unsigned value
        // matters because std::isalnum is undefined for negative arguments.
        if (u < 0x80 && std::isalnum(u)) {
            // The underscore waits until another letter or digit follows, so leading and trailing
            // runs leave nothing: "Cut-off (Hz)" gives "cut_off_hz". When a single place is left,
            // the character takes it and the underscore is dropped.
            if (gap && n > 0 && n < length - 1) symbol[n++] = '_';
            symbol[n++] = static_cast<char>(std::tolower(u));
            gap = false;
        } else {
            gap = true;
        }
    }
    symbol[n] = '\0';
    // A symbol must not be empty or start with a digit, so a "p" goes in front: "3 Band" becomes
    // "p3_band", and a name without letters or digits becomes "p".
    if (n == 0 || std::isdigit(static_cast<unsigned char>(symbol[0]))) {
        // A shorter symbol moves together with its terminator. A full one loses its last
        // character, and the terminator is set again at symbol[length], so the buffer needs length
        // + 1 characters.
        std::memmove(symbol + 1, symbol, static_cast<size_t>(n < length ? n + 1 : length));
        symbol[0] = 'p';
        symbol[length] = '\0';
    }
}

// No terminator is looked for: the caller must know that both texts have count characters.
bool equalsIgnoringCase(const char* a, const char* b, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// The text between leading and trailing blanks, as [begin, end).
void trim(const char*& begin, const char*& end) {
    while (begin < end && isSpace(*begin)) ++begin;
    while (end > begin && isSpace(end[-1])) --end;
}

bool wordIs(const char* begin, const char* end, const char* word) {
    const size_t n = std::strlen(word);
    // Comparing the lengths first keeps the character comparison inside [begin, end), which need
    // not end in a terminator.
    return static_cast<size_t>(end - begin) == n && equalsIgnoringCase(begin, word, n);
}

// A decimal number ("-3", "+2.5", "0,5", ".5"), independent of the locale;
// *end is where it stopped. False when there is no digit.
bool readNumber(const char* begin, const char* end, double& value, const char*& stop) {
    const char* c = begin;
    bool negative = false;
    if (c < end && (*c == '+' || *c == '-')) negative = *c++ == '-';
    double whole = 0.0;
    bool digits = false;
    while (c < end && *c >= '0' && *c <= '9') {
        whole = whole * 10.0 + (*c++ - '0');
        digits = true;
    }
    // One separator is taken, and a comma is a decimal point, not a thousands mark: "1,500" reads
    // as 1.5. A second separator stops the reading there.
    if (c < end && (*c == '.' || *c == ',')) {
        ++c;
        double scale = 0.1;
        while (c < end && *c >= '0' && *c <= '9') {
            // Each further digit weighs a tenth of the one before: "2,25" adds 0.2 and then 0.05
            // to 2.
            whole += scale * (*c++ - '0');
            scale *= 0.1;
            digits = true;
        }
    }
    // A lone sign or separator ends here, with value and stop left untouched.
    if (!digits) return false;
    value = negative ? -whole : whole;
    stop = c;
    return true;
}

// What may follow a number: nothing, the unit (or its first word), each with
// an optional "k" for thousands before it ("2.2k", "3.5 kHz").
bool readUnit(const char* begin, const char* end, const char* unit, double& factor) {
    trim(begin, end);
    factor = 1.0;
    if (begin < end && (*begin == 'k' || *begin == 'K') &&
        (end - begin == 1 || std::strlen(unit) > 0)) {
        const char* afterK = begin + 1;
        // The "k" is a prefix only if it ends the text or the unit's first letter follows. With
        // the unit "Hz", "3.5 kHz" gives the factor 1000 and leaves "Hz" to match. With the unit
        // "kHz", the "H" after the "k" differs from the unit's own "k", so the factor stays 1 and
        // the whole word matches below.
        if (afterK == end || (unit[0] != '\0' && equalsIgnoringCase(afterK, unit, 1))) {
            factor = 1000.0;
            ++begin;
        }
    }
    trim(begin, end);
    if (begin == end) return true;
    // A parameter without a unit accepts no trailing text beyond the optional "k".
    if (unit[0] == '\0') return false;
    if (wordIs(begin, end, unit)) return true;
    // For a unit of several words the first is enough: "dB" is accepted for a unit "dB FS". For a
    // one-word unit this repeats the comparison that has just failed.
    const char* firstSpace = std::strchr(unit, ' ');
    const size_t firstWord =
        firstSpace != nullptr ? static_cast<size_t>(firstSpace - unit) : std::strlen(unit);
    return static_cast<size_t>(end - begin) == firstWord &&
           equalsIgnoringCase(begin, unit, firstWord);
}

}  // namespace

// Null means that the model does not describe this parameter: the effect may have more parameters
// than the description lists. Callers must then fall back to the bare 0 to 1 range.
const QNParameterDescription* QNPlugin::describedParameter(int32_t index) const {
    if (index < 0 || index >= parameterCount || index >= description.parameterCount ||
        description.parameters == nullptr)
        return nullptr;
    return &description.parameters[index];
}

// Fills only what differs from a fresh QNParameterInfo, so getParameterInfo resets the structure
// and sets the index beforehand. The plain range agrees with toPlain, which gives exactly 0 or 1
// for the bypass.
void QNPlugin::fillBypassInfo(QNParameterInfo& info) {
    info.id = BYPASS_ID;
    qn_strncpy(info.name, "Bypass", QNParameterInfo::NAME_LENGTH, 0);
    qn_strncpy(info.shortName, "Bypass", QNParameterInfo::SHORT_NAME_LENGTH, 0);
    qn_strncpy(info.symbol, "bypass", QNParameterInfo::SYMBOL_LENGTH, 0);
    info.defaultValue = 0.0f;
    info.stepCount = 2;
    info.isSwitch = true;
    info.plainMinimum = 0.0;
    info.plainMaximum = 1.0;
    info.plainDefault = 0.0;
    info.scale = QNParameterScale::STEPPED;
    info.designation = QNParameterDesignation::BYPASS;
}

bool QNPlugin::getParameterInfo(int32_t index, QNParameterInfo& info) {
    if (!isModelIndex(index)) return false;
    // The reset clears what a reused structure held, since fields such as the unit are written
    // only when the model gives one.
    info = QNParameterInfo{};
    info.index = index;
    // The bypass is answered before any call on the effect, which is not asked about this index.
    if (index == getBypassIndex()) {
        fillBypassInfo(info);
        return true;
    }
    info.id = effect->getParameterID(index);
    effect->getParameterNameString(index, info.name, QNParameterInfo::NAME_LENGTH);
    effect->getParameterNameString(index, info.shortName, QNParameterInfo::SHORT_NAME_LENGTH);
    info.defaultValue = effect->getParameterDefault(index);
    info.stepCount = effect->getParameterStepCount(index);
    info.flags = effect->getParameterFlags(index);
    info.isSwitch = isParameterSwitch(index);
    info.automatable = isParameterAutomatable(index);
    info.displayIndex = getParameterDisplayIndex(index);
    const QNParameterDescription* d = describedParameter(index);
    if (d != nullptr && d->symbol != nullptr)
        qn_strncpy(info.symbol, d->symbol, QNParameterInfo::SYMBOL_LENGTH, 0);
    else
        symbolFromName(info.name, info.symbol, QNParameterInfo::SYMBOL_LENGTH);
    if (d != nullptr && d->unit != nullptr)
        qn_strncpy(info.unit, d->unit, QNParameterInfo::UNIT_LENGTH, 0);
    // The effect's step count outranks the model's scale, just as toPlain and toNormalised test
    // for steps before they look at a scale.
    info.scale = info.stepCount >= 2 ? QNParameterScale::STEPPED
                                     : (d != nullptr ? d->scale : QNParameterScale::LINEAR);
    // The limits come from the conversion itself, so they also hold for a custom toPlain function,
    // and a stepped parameter reports step numbers.
    info.plainMinimum = toPlain(index, 0.0f);
    info.plainMaximum = toPlain(index, 1.0f);
    info.plainDefault = toPlain(index, info.defaultValue);
    return true;
}

float QNPlugin::getValue(int32_t index) {
    if (index == getBypassIndex()) return getBypass() ? 1.0f : 0.0f;
    return effect->getParameter(index);
}

void QNPlugin::setValue(int32_t index, float normalised) {
    if (index == getBypassIndex()) {
        // NaN compares false with 0.5 and would switch the bypass off, so non-finite values are
        // ignored instead.
        if (std::isfinite(normalised)) setBypass(normalised >= 0.5f);
        return;
    }
    // Unlike setParameter, which passes its value on as it is, this path limits it first: 1.7 is
    // stored as 1.0.
    if (isParameterIndex(index) && std::isfinite(normalised))
        setParameter(index, clampUnit(normalised));
}

double QNPlugin::toPlain(int32_t index, float normalised) {
    if (!isModelIndex(index)) return 0.0;
    // NaN stands for the default value here, while infinities are clamped to the nearer end.
    const float n = std::isnan(normalised)
                        ? (index == getBypassIndex() ? 0.0f : effect->getParameterDefault(index))
                        : clampUnit(normalised);
    if (index == getBypassIndex()) return n >= 0.5f ? 1.0 : 0.0;
    if (effect->getParameterStepCount(index) >= 2)
        return static_cast<double>(effect->getParameterStepFromValue(index, n));
    const QNParameterDescription* d = describedParameter(index);
    if (d == nullptr) return n;
    // A conversion function of the model's own replaces both the scale and the range.
    if (d->toPlain != nullptr) return d->toPlain(n);
    // Equal steps of n multiply the value by equal ratios, so both ends must be positive. From 20
    // to 20000, n = 0.5 gives 20 * sqrt(1000), about 632. Otherwise the linear rule below applies:
    // from -12 to 12, n = 0.75 gives 6.
    if (d->scale == QNParameterScale::LOGARITHMIC && d->minimum > 0.0 && d->maximum > 0.0)
        return d->minimum * std::pow(d->maximum / d->minimum, static_cast<double>(n));
    return d->minimum + (d->maximum - d->minimum) * static_cast<double>(n);
}

float QNPlugin::toNormalised(int32_t index, double plain) {
    if (!isModelIndex(index)) return 0.0f;
    // NaN fails this comparison, so for the bypass it means off.
    if (index == getBypassIndex()) return plain >= 0.5 ? 1.0f : 0.0f;
    if (std::isnan(plain)) return effect->getParameterDefault(index);
    const int32_t steps = effect->getParameterStepCount(index);
    if (steps >= 2) {
        const double last = static_cast<double>(steps - 1);
        // Clamping comes before the conversion to an integer, which is undefined for a double
        // outside the range of int32_t.
        const double clamped = plain < 0.0 ? 0.0 : (plain > last ? last : plain);
        // Rounds to the nearest step: with 5 steps, 2.6 becomes step 3, and 9 was already limited
        // to 4.
        return effect->getParameterFromStep(index, static_cast<int32_t>(std::floor(clamped + 0.5)));
    }
    const QNParameterDescription* d = describedParameter(index);
    if (d == nullptr) return clampUnit(static_cast<float>(plain));
    if (d->toNormalised != nullptr) return clampUnit(d->toNormalised(plain));
    double n = 0.0;
    // The inverse of toPlain: from 20 to 20000, 200 gives log(10) / log(1000), a third. Zero and
    // negative values have no logarithm and go to the bottom of the range. In the linear case, a
    // range of no width leaves n at 0 instead of dividing by zero.
    if (d->scale == QNParameterScale::LOGARITHMIC && d->minimum > 0.0 && d->maximum > 0.0)
        n = plain > 0.0 ? std::log(plain / d->minimum) / std::log(d->maximum / d->minimum) : 0.0;
    else if (d->maximum != d->minimum)
        n = (plain - d->minimum) / (d->maximum - d->minimum);
    return clampUnit(static_cast<float>(n));
}

bool QNPlugin::getValueText(int32_t index, float normalised, char* text, int32_t length) {
    if (!isModelIndex(index) || text == nullptr || length < 0) return false;
    const double plain = toPlain(index, normalised);
    if (index == getBypassIndex()) {
        qn_strncpy(text, OFF_ON[plain >= 0.5 ? 1 : 0], bufferLength(length), 0);
        return true;
    }
    const QNParameterDescription* d = describedParameter(index);
    if (effect->getParameterStepCount(index) >= 2) {
        // For a stepped parameter the plain value is the step number itself, so it can index the
        // step texts, which must hold one entry for each step.
        const int32_t step = static_cast<int32_t>(plain);
        if (d != nullptr && d->stepTexts != nullptr) {
            qn_strncpy(text, d->stepTexts[step], bufferLength(length), 0);
        } else if (effect->getParameterStepCount(index) == 2) {
            qn_strncpy(text, OFF_ON[step], bufferLength(length), 0);
        } else {
            QNHelpers::long2string(step, text, length, false);
        }
        return true;
    }
    const int32_t decimals = d != nullptr ? d->decimals : 3;
    const bool showPlus = d != nullptr && d->showPlus;
    QNHelpers::float2string(static_cast<float>(plain), text, length, showPlus, decimals);
    return true;
}

bool QNPlugin::getValueTextWithUnit(int32_t index, float normalised, char* text, int32_t length) {
    if (!getValueText(index, normalised, text, length)) return false;
    QNParameterInfo info;
    getParameterInfo(index, info);
    const size_t used = std::strlen(text);
    // The terminator is not counted in length, so the buffer needs length + 1 characters. "440"
    // with "Hz" needs a length of 6; with 5 the text stays "440".
    const size_t unit = std::strlen(info.unit);
    // The unit whole or not at all, as the framework composes value and unit.
    if (unit == 0 || used + 1 + unit > static_cast<size_t>(length)) return true;
    text[used] = ' ';
    std::memcpy(text + used + 1, info.unit, unit + 1);
    return true;
}

// Tries the step texts, then the general switch words, then a number with its unit. The result is
// written only on success.
bool QNPlugin::readValueText(int32_t index, const char* text, float* normalised) {
    if (!isModelIndex(index) || text == nullptr || normalised == nullptr) return false;
    const char* begin = text;
    const char* end = text + std::strlen(text);
    trim(begin, end);
    QNParameterInfo info;
    getParameterInfo(index, info);
    if (info.stepCount >= 2) {
        const QNParameterDescription* d = describedParameter(index);
        // Step texts go before numbers because they may be numbers themselves: with the steps "4",
        // "8" and "16", typing "8" selects step 1, not a step numbered 8.
        for (int32_t s = 0; s < info.stepCount; ++s) {
            const char* stepText = d != nullptr && d->stepTexts != nullptr
                                       ? d->stepTexts[s]
                                       : (info.stepCount == 2 ? OFF_ON[s] : nullptr);
            if (stepText != nullptr && wordIs(begin, end, stepText)) {
                *normalised = toNormalised(index, s);
                return true;
            }
        }
        if (info.isSwitch || index == getBypassIndex()) {
            const char* const OFF[] = {"off", "no", "false"};
            const char* const ON[] = {"on", "yes", "true"};
            for (int32_t w = 0; w < 3; ++w) {
                if (wordIs(begin, end, OFF[w]) || wordIs(begin, end, ON[w])) {
                    *normalised = toNormalised(index, wordIs(begin, end, ON[w]) ? 1.0 : 0.0);
                    return true;
                }
            }
        }
    }
    double plain = 0.0;
    const char* stop = begin;
    double factor = 1.0;
    // The whole text must be used up: anything after the number that is not a known unit refuses
    // the input.
    if (!readNumber(begin, end, plain, stop) || !readUnit(stop, end, info.unit, factor))
        return false;
    *normalised = toNormalised(index, plain * factor);
    return true;
}

const char* QNPlugin::getPresetName(int32_t preset) const {
    if (preset < 0 || preset >= description.presetCount || description.presets == nullptr)
        return nullptr;
    return description.presets[preset].name;
}

const float* QNPlugin::getPresetValues(int32_t preset) const {
    // Going through getPresetName checks the index and the table, and a preset without a name also
    // counts as missing.
    if (getPresetName(preset) == nullptr) return nullptr;
    return description.presets[preset].values;
}

bool QNPlugin::applyPreset(int32_t preset) {
    const float* values = getPresetValues(preset);
    if (values == nullptr) return false;
    // The preset must hold parameterCount values. They go to the effect's parameters without
    // clamping, and the bypass is not set here.
    for (int32_t i = 0; i < parameterCount; ++i) setParameter(i, values[i]);
    return true;
}

const char* QNPlugin::getShortDescription() const {
    return description.shortDescription != nullptr ? description.shortDescription : "";
}
