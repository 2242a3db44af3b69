// SPDX-License-Identifier: ISC
#include "DesktopScale.h"

#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace VSTGUI {

namespace {

// Finds the scale for the user interface from the desktop's settings. desktopScaleFactor() tries
// two environment variables and then the X server's Xft.dpi resource, and takes the first usable
// number, snapped to 1, 1.5 or 2. The helpers return 0 for "nothing usable", which sends the
// search on to the next source; if all fail, the scale is 1.
constexpr double STANDARD_DPI = 96.0;

// Reads a number that fills the whole text (surrounding blanks allowed).
double readNumber(const char* text) {
    if (text == nullptr) return 0.0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text) return 0.0;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    // Text after the number spoils it: "2x" gives 0, not 2.
    if (*end != '\0') return 0.0;
    return std::isfinite(value) ? value : 0.0;
}

double scaleFromDisplayResources() {
    if (std::getenv("DISPLAY") == nullptr) return 0.0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0.0;
    // Parsed before the display is closed, because the resource string belongs to it.
    const double found = scaleFactorFromResources(XResourceManagerString(display));
    XCloseDisplay(display);
    return found;
}

}  // namespace

double snapScaleFactor(double factor) {
    // Written as a negation so that NaN is turned away too.
    if (!(factor > 0.0)) return 0.0;
    // For example 120 dpi is 1.25 and stays at 1, 144 dpi gives 1.5 and 192 dpi gives 2.
    if (factor <= 1.25) return 1.0;
    if (factor <= 1.75) return 1.5;
    return 2.0;
}

double scaleFactorFromText(const char* text) {
    const double value = readNumber(text);
    return value > 0.0 ? value : 0.0;
}

double scaleFactorFromResources(const char* resources) {
    if (resources == nullptr) return 0.0;
    static const char KEY[] = "Xft.dpi:";
    const size_t keyLength = sizeof(KEY) - 1;
    for (const char* line = resources; *line != '\0';) {
        const char* next = std::strchr(line, '\n');
        const size_t length = next ? static_cast<size_t>(next - line) : std::strlen(line);
        // The limit of 64 makes sure the rest of the line and its terminator fit into value.
        if (length > keyLength && std::strncmp(line, KEY, keyLength) == 0 && length < 64) {
            char value[64];
            std::memcpy(value, line + keyLength, length - keyLength);
            value[length - keyLength] = '\0';
            const double dpi = readNumber(value);
            if (dpi > 0.0) return dpi / STANDARD_DPI;
        }
        if (next == nullptr) break;
        line = next + 1;
    }
    return 0.0;
}

double desktopScaleFactor() {
    double factor = snapScaleFactor(scaleFactorFromText(std::getenv("VODRIN_UI_SCALE")));
    if (factor == 0.0) factor = snapScaleFactor(scaleFactorFromText(std::getenv("GDK_SCALE")));
    if (factor == 0.0) factor = snapScaleFactor(scaleFromDisplayResources());
    return factor == 0.0 ? 1.0 : factor;
}

}  // namespace VSTGUI
