/*
 * Reduces a name to a URI part of ASCII letters and digits, dropping leading and trailing runs of
 * anything else: " Warm Pad!" gives warm-pad.
 */
#include "LV2Identity.h"

#include <cctype>

std::string lv2UriPart(const std::string& text) {
    std::string part;
    bool gap = false;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) && u < 0x80) {
            if (gap && !part.empty()) part += '-';
            part += static_cast<char>(std::tolower(u));
            gap = false;
        } else {
            gap = true;
        }
    }
    return part;
}
