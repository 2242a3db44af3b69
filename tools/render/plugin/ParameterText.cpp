// SPDX-License-Identifier: ISC
#include "ParameterText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "UsageError.h"

namespace vodrin::render {

using vodrin::host::HostedPlugin;

namespace {

// Values read across the range: fine enough for any stepped parameter a user
// names by text, and each is one setParameter and one text request.
constexpr int kScanPoints = 1001;
constexpr int kNarrowingSteps = 48;

std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::string folded(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : trimmed(text)) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A unit's symbol: its first word. A plug-in may explain its unit after the
// symbol ("dB (+ highs up, - lows up)"); "6 dB" still names it.
std::string unitSymbolOf(const std::string& unit) {
    const size_t space = unit.find_first_of(" \t");
    return space == std::string::npos ? unit : unit.substr(0, space);
}

// The factor a unit's prefix stands for, with the bare unit: "kHz" is 1000
// "hz", "ms" 0.001 "s". Only units that audio plug-ins show with prefixes.
double unitScale(const std::string& unit, std::string& base) {
    base = folded(unit);
    for (const char* bare : {"hz", "s"}) {
        const std::string rest = base.size() > 1 ? base.substr(1) : "";
        if (rest != bare) continue;
        if (base[0] == 'k') {
            base = rest;
            return 1000.0;
        }
        if (base[0] == 'm') {
            base = rest;
            return 0.001;
        }
    }
    return 1.0;
}

struct Sample {
    float value;
    std::string display;
    ShownText shown;
    bool match;  // shows the text to the coarser of the two precisions
    bool exact;  // shows the very number (or words) asked for
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string valueText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

ShownText readShownText(const std::string& display, const std::string& label) {
    ShownText shown;
    const std::string text = trimmed(display);
    shown.words = folded(label.empty() ? text : text + " " + label);
    const char* start = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(start, &end);
    const std::string digits(start, static_cast<size_t>(end - start));
    // "inf", "nan" and hexadecimal are words here, not numbers.
    const bool decimal = !digits.empty() &&
                         digits.find_first_of("0123456789") != std::string::npos &&
                         digits.find_first_of("xXnN") == std::string::npos;
    if (!decimal || !std::isfinite(number)) return shown;
    shown.numeric = true;
    shown.number = number;
    const size_t point = digits.find('.');
    const size_t exponent = digits.find_first_of("eE");
    int decimals = 0;
    if (point != std::string::npos)
        decimals = static_cast<int>((exponent == std::string::npos ? digits.size() : exponent) -
                                    point - 1);
    shown.halfStep =
        exponent == std::string::npos ? 0.5 * std::pow(10.0, -decimals) : std::fabs(number) * 1e-6;
    shown.unit = unitSymbolOf(trimmed(end));
    if (shown.unit.empty()) shown.unit = unitSymbolOf(trimmed(label));
    return shown;
}

// How far the shown number is from the wanted one, in the shown unit, and how
// far it may be: half the last digit of the coarser of the two texts ("3.3"
// asks for 3.25 to 3.35, "3.288000" shows it). False when either is no number
// or the units differ in kind.
static bool numericOffset(const ShownText& shown, const ShownText& wanted, double& offset,
                          double& tolerance) {
    if (!shown.numeric || !wanted.numeric) return false;
    double scale = 1.0;
    if (!wanted.unit.empty() && folded(shown.unit) != folded(wanted.unit)) {
        std::string shownBase, wantedBase;
        const double shownScale = unitScale(shown.unit, shownBase);
        const double wantedScale = unitScale(wanted.unit, wantedBase);
        if (shownBase != wantedBase) return false;
        scale = wantedScale / shownScale;
    }
    offset = shown.number - wanted.number * scale;
    tolerance = std::max(shown.halfStep, wanted.halfStep * scale);
    return true;
}

static bool numericOffset(const ShownText& shown, const ShownText& wanted, double& offset) {
    double tolerance = 0.0;
    return numericOffset(shown, wanted, offset, tolerance);
}

bool showsText(const ShownText& shown, const ShownText& wanted) {
    if (!wanted.numeric || !shown.numeric) return shown.words == wanted.words;
    double offset = 0.0, tolerance = 0.0;
    return numericOffset(shown, wanted, offset, tolerance) &&
           std::fabs(offset) <= tolerance * (1.0 + 1e-9) + 1e-12;
}

bool showsExactly(const ShownText& shown, const ShownText& wanted) {
    if (!wanted.numeric || !shown.numeric) return shown.words == wanted.words;
    double offset = 0.0;
    // Only the rounding of the two decimal numbers may part them.
    return numericOffset(shown, wanted, offset) &&
           std::fabs(offset) <= 1e-9 * std::max(1.0, std::fabs(shown.number));
}

std::string shownValue(HostedPlugin& plugin, int index) {
    const std::string display = trimmed(plugin.parameterDisplay(index));
    const std::string label = trimmed(plugin.parameterInfo(index).unit);
    if (label.empty()) return display;
    if (display.empty()) return label;
    return display + " " + label;
}

float setParameterByText(HostedPlugin& plugin, int index, const std::string& text) {
    const std::string name = plugin.parameterInfo(index).name;
    const std::string unit = plugin.parameterInfo(index).unit;
    const ShownText wanted = readShownText(text, "");
    auto sample = [&](float value) {
        plugin.setParameter(index, value);
        Sample s{value, shownValue(plugin, index), {}, false, false};
        s.shown = readShownText(plugin.parameterDisplay(index), unit);
        s.match = showsText(s.shown, wanted);
        s.exact = s.match && showsExactly(s.shown, wanted);
        return s;
    };

    // The format's own conversion, when it has one and it lands exactly on
    // the text ("800 Hz" showing "800.0", not "799.5"). Read back as set, not
    // set again: the conversion may land between the values a normalised
    // float can name (an LV2 port's 800 Hz exactly).
    if (plugin.setParameterFromText(index, text) &&
        showsExactly(readShownText(plugin.parameterDisplay(index), unit), wanted))
        return static_cast<float>(plugin.parameter(index));

    std::vector<Sample> scan;
    for (int i = 0; i < kScanPoints; ++i)
        scan.push_back(sample(static_cast<float>(i) / static_cast<float>(kScanPoints - 1)));

    // Each run of matching values counts once; stepped parameters show one
    // text over a whole run.
    auto offsetOf = [&](const Sample& sample) {
        double offset = 0.0;
        return numericOffset(sample.shown, wanted, offset) ? std::fabs(offset) : 0.0;
    };
    // Between a value and the neighbour on the other side of the number asked
    // for, the one that shows it most nearly.
    auto closer = [&](const std::vector<Sample>& grid, size_t at, float value) {
        double offset = 0.0;
        numericOffset(grid[at].shown, wanted, offset);
        size_t other = at;
        for (size_t neighbour : {at - 1, at + 1}) {
            double side = 0.0;
            if (neighbour < grid.size() && numericOffset(grid[neighbour].shown, wanted, side) &&
                (side < 0.0) != (offset < 0.0))
                other = neighbour;
        }
        if (other == at) return value;
        float low = grid[std::min(at, other)].value, high = grid[std::max(at, other)].value;
        double lowOffset = 0.0;
        numericOffset(grid[std::min(at, other)].shown, wanted, lowOffset);
        const bool rising = lowOffset < 0.0;
        float bestValue = value;
        double bestDistance = std::fabs(offset);
        for (int step = 0; step < kNarrowingSteps; ++step) {
            const float middle = low + (high - low) / 2.0f;
            if (middle <= low || middle >= high) break;
            const Sample m = sample(middle);
            double here = 0.0;
            if (!numericOffset(m.shown, wanted, here)) break;
            if (std::fabs(here) < bestDistance) {
                bestDistance = std::fabs(here);
                bestValue = middle;
            }
            if (m.exact) break;
            if ((here < 0.0) == rising)
                low = middle;
            else
                high = middle;
        }
        return bestValue;
    };
    std::vector<float> found;
    for (size_t i = 0; i < scan.size(); ++i) {
        if (!scan[i].match) continue;
        size_t last = i;
        while (last + 1 < scan.size() && scan[last + 1].match) ++last;
        // The values of the run that come closest to the number asked for...
        double best = INFINITY;
        for (size_t k = i; k <= last; ++k) best = std::min(best, offsetOf(scan[k]));
        std::vector<size_t> closest;
        for (size_t k = i; k <= last; ++k)
            if (offsetOf(scan[k]) <= best * (1.0 + 1e-9) + 1e-15) closest.push_back(k);
        // ...set at an end of the range when they reach it (a switch at 0 or
        // 1), else at their middle, away from where the text changes.
        const size_t pick = closest[closest.size() / 2];
        float value = scan[pick].value;
        if (closest.front() == 0)
            value = 0.0f;
        else if (closest.back() == scan.size() - 1)
            value = 1.0f;
        else if (!scan[pick].exact)
            value = closer(scan, pick, value);  // the texts are finer than the scan
        found.push_back(value);
        i = last;
    }
    // Between two values whose numbers lie either side of the one wanted, the
    // text may still show it: narrow down to it.
    if (found.empty() && wanted.numeric) {
        for (size_t i = 0; i + 1 < scan.size(); ++i) {
            double lowOffset = 0.0, highOffset = 0.0;
            if (!numericOffset(scan[i].shown, wanted, lowOffset) ||
                !numericOffset(scan[i + 1].shown, wanted, highOffset) ||
                (lowOffset < 0.0) == (highOffset < 0.0))
                continue;
            const bool rising = lowOffset < 0.0;
            // Past the first value that shows the text within its precision,
            // on to one that shows the very number, when there is one.
            float low = scan[i].value, high = scan[i + 1].value;
            bool matched = false;
            float bestValue = 0.0f;
            double bestDistance = INFINITY;
            for (int step = 0; step < kNarrowingSteps; ++step) {
                const float middle = low + (high - low) / 2.0f;
                if (middle <= low || middle >= high) break;
                const Sample m = sample(middle);
                double offset = 0.0;
                if (!numericOffset(m.shown, wanted, offset)) break;
                if (m.match && std::fabs(offset) < bestDistance) {
                    matched = true;
                    bestValue = middle;
                    bestDistance = std::fabs(offset);
                }
                if (m.exact) break;
                if ((offset < 0.0) == rising)
                    low = middle;
                else
                    high = middle;
            }
            if (matched) found.push_back(bestValue);
        }
    }

    if (found.size() == 1) {
        plugin.setParameter(index, found.front());
        return found.front();
    }
    if (found.size() > 1) {
        std::string where;
        for (float value : found) where += (where.empty() ? "" : " and ") + valueText(value);
        throw UsageError("parameter " + quoted(name) + " shows " + quoted(text) +
                         " at more than one value (" + where +
                         "); give a normalised value instead");
    }
    const Sample& first = scan.front();
    const Sample& last = scan.back();
    std::vector<std::string> texts;  // the distinct texts, in the order of the range
    for (const Sample& s : scan)
        if (texts.empty() || texts.back() != s.display) texts.push_back(s.display);
    std::string message = "parameter " + quoted(name) + " never shows " + quoted(text);
    if (texts.size() <= 8) {
        message += "; it shows ";
        for (size_t i = 0; i < texts.size(); ++i)
            message += (i == 0 ? "" : i + 1 == texts.size() ? " or " : ", ") + quoted(texts[i]);
    } else {
        message += "; its texts go from " + quoted(first.display) + " to " + quoted(last.display);
    }
    if (wanted.numeric && !wanted.unit.empty() && first.shown.numeric) {
        double offset = 0.0;
        if (!numericOffset(first.shown, wanted, offset))
            message += " (in " +
                       (first.shown.unit.empty() ? std::string("no unit") : first.shown.unit) +
                       ", not " + wanted.unit + ")";
    }
    // The nearest it comes, when the texts are numbers in a unit of the same kind.
    const Sample* nearest = nullptr;
    double distance = INFINITY;
    for (const Sample& candidate : scan) {
        double offset = 0.0;
        if (numericOffset(candidate.shown, wanted, offset) && std::fabs(offset) < distance) {
            distance = std::fabs(offset);
            nearest = &candidate;
        }
    }
    if (nearest)
        message +=
            "; the nearest is " + quoted(nearest->display) + " at " + valueText(nearest->value);
    throw UsageError(message);
}

}  // namespace vodrin::render
