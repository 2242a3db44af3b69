// SPDX-License-Identifier: ISC
#include "Spelling.h"

#include <algorithm>
#include <cctype>

namespace vodrin::render {

namespace {

// Measures the edits between words and turns the closest candidate into a hint. didYouMean() asks
// nearestWord(), which compares lowercased copies through editDistance() and drops a match too far
// off for the word's length. An empty string means no hint, so the result can be appended to a
// message as it is.
std::string lowered(const std::string& text) {
    std::string out = text;
    // tolower is undefined for negative values, which a plain char may hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

int editDistance(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    const size_t m = b.size();
    // Three rows of the optimal-string-alignment table.
    std::vector<int> before(m + 1), previous(m + 1), current(m + 1);
    // Reaching the first j letters from nothing takes j insertions.
    for (size_t j = 0; j <= m; ++j) previous[j] = static_cast<int>(j);
    for (size_t i = 1; i <= n; ++i) {
        current[0] = static_cast<int>(i);
        for (size_t j = 1; j <= m; ++j) {
            const int substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
            // A swap of neighbours costs one edit, not two: "ouptut" is 1 away from "output".
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // Rotates the rows, so the one just filled is in `previous` and `current` holds old values
        // to overwrite.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[m];
}

std::string nearestWord(const std::string& word, const std::vector<std::string>& candidates) {
    const std::string typed = lowered(word);
    std::string best;
    int bestDistance = 0;
    for (const std::string& candidate : candidates) {
        const int distance = editDistance(typed, lowered(candidate));
        // Strictly less, so the earlier candidate wins a tie.
        if (best.empty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // Short words are too easily near anything to guess from.
    const int allowed = typed.size() <= 3 ? 0 : typed.size() <= 5 ? 1 : 2;
    // The length includes the dashes: "--in" allows one edit, "--gain" two.
    if (best.empty() || best == word || bestDistance > allowed) return "";
    return best;
}

std::string didYouMean(const std::string& word, const std::vector<std::string>& candidates) {
    const std::string nearest = nearestWord(word, candidates);
    return nearest.empty() ? "" : "; did you mean " + nearest + "?";
}

}  // namespace vodrin::render
