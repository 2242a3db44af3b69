// SPDX-License-Identifier: ISC
// Whole-file reads and writes for state chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vodrin::render {

class ReplacedFile;

// Throws HostError when the file is missing, unreadable or larger than maxBytes.
std::vector<uint8_t> readBinaryFile(const std::string& path, size_t maxBytes);
// Writes under a temporary name and renames it into place; throws HostError
// "cannot write PATH: reason" when the file cannot be written completely.
void writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The same into a ReplacedFile made earlier (so its folder was checked before any work).
void writeBinaryFile(ReplacedFile& target, const std::vector<uint8_t>& bytes);

}  // namespace vodrin::render
