/*
 * Moves whole files between disk and a byte vector, turning failures into HostError and closing
 * the file before throwing.
 */
#include "BinaryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "HostError.h"

namespace vodrin::render {

using vodrin::host::HostError;

std::vector<uint8_t> readBinaryFile(const std::string& path, size_t maxBytes) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw HostError("cannot open " + path + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // Checked before appending, so the vector never exceeds the limit: with maxBytes 100000, a
    // chunk of 65536 then 34464 passes, 34465 throws.
    if (bytes.size() + got > maxBytes) {
      std::fclose(file);
      throw HostError(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  // fread gives 0 at the end and on errors alike; ferror tells them apart and needs the file still
  // open.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw HostError("cannot read " + path);
  return bytes;
}

void writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw HostError("cannot create " + path + ": " + std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only in fclose, so its result counts too.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) throw HostError("cannot write " + path);
}

}  // namespace vodrin::render
