// SPDX-License-Identifier: ISC
// Finds what a mistyped word was meant to be, for "did you mean ..." hints.
#pragma once

#include <string>
#include <vector>

namespace vodrin::render {

// Edits (insertions, deletions, substitutions, swaps of neighbours) from a to b.
int editDistance(const std::string& a, const std::string& b);

// The candidate closest to `word`, or "" when none is close enough to be a
// likely typo (one edit for words of up to five letters, two beyond; none
// for words of three letters or fewer). Letter case does not count.
std::string nearestWord(const std::string& word, const std::vector<std::string>& candidates);

// "; did you mean X?" for the nearest candidate, or "".
std::string didYouMean(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace vodrin::render
