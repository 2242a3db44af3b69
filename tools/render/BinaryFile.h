// Whole-file reads and writes for state chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vodrin::render {

// Throws HostError when the file is missing, unreadable or larger than maxBytes.
std::vector<uint8_t> readBinaryFile(const std::string& path, size_t maxBytes);
// Throws HostError when the file cannot be written completely.
void writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace vodrin::render
