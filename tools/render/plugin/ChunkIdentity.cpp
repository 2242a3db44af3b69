// SPDX-License-Identifier: ISC
#include "ChunkIdentity.h"

#include <algorithm>
#include <cstring>

namespace vodrin::render {

namespace {

// Judges a chunk file by its first bytes and, for "Pmtr" chunks, by the parameter IDs inside.
// chunkMismatch reads the plug-in's own chunk first, and whether that carries the tag decides
// which rules the file is held to; foreignKind only helps to word a refusal or to spot a known
// file type.
constexpr size_t kHeaderBytes = 24;
constexpr size_t kWordBytes = 4;

bool startsWith(const std::vector<uint8_t>& bytes, const char* tag) {
    const size_t length = std::strlen(tag);
    return bytes.size() >= length && std::memcmp(bytes.data(), tag, length) == 0;
}

// Reads a big-endian word: bytes 00 00 01 02 give 258. The caller must make sure that at + 3 lies
// inside the vector.
uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | static_cast<uint32_t>(bytes[at + 3]);
}

// The parameter IDs of a "Pmtr" chunk, as many as its bytes hold whole
// entries of (a cut chunk is the plug-in's to judge); false without the tag.
bool parameterIds(const std::vector<uint8_t>& chunk, std::vector<uint32_t>& ids) {
    if (!startsWith(chunk, "Pmtr")) return false;
    ids.clear();
    if (chunk.size() < kHeaderBytes) return true;
    const uint64_t count = wordAt(chunk, 12);
    // A word of 1 at offset 16 means entries of (1 + 1) * 4 = 8 bytes. The sum is made in 64 bits
    // so that 0xFFFFFFFF cannot wrap to an entry size of 0.
    const uint64_t entryBytes = (static_cast<uint64_t>(wordAt(chunk, 16)) + 1) * kWordBytes;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t at = kHeaderBytes + i * entryBytes;
        // Bounds the loop by the bytes present, whatever count the header claims: with 8-byte
        // entries, a chunk of 43 bytes yields the IDs at 24 and 32 and stops at 40, as 48 is past
        // the end.
        if (at + entryBytes > chunk.size()) break;
        ids.push_back(wordAt(chunk, static_cast<size_t>(at)));
    }
    return true;
}

// Files a --chunk is most easily mistaken for.
const char* foreignKind(const std::vector<uint8_t>& file) {
    static const struct {
        const char* magic;
        const char* kind;
    } kKinds[] = {{"RIFF", "a RIFF (WAV) file"}, {"RF64", "an RF64 file"},
                  {"FORM", "an AIFF file"},      {"fLaC", "a FLAC file"},
                  {"OggS", "an Ogg file"},       {"ID3", "an MP3 file"},
                  {"\x89PNG", "a PNG picture"},  {"%PDF", "a PDF document"}};
    for (const auto& entry : kKinds)
        if (startsWith(file, entry.magic)) return entry.kind;
    return nullptr;
}

}  // namespace

std::string chunkMismatch(const std::vector<uint8_t>& file, const std::vector<uint8_t>& own) {
    std::vector<uint32_t> ownIds;
    if (parameterIds(own, ownIds)) {
        if (!startsWith(file, "Pmtr")) {
            const char* kind = foreignKind(file);
            return std::string("it has no \"Pmtr\" tag") +
                   (kind ? std::string(" (it is ") + kind + ")" : "");
        }
        std::vector<uint32_t> fileIds;
        parameterIds(file, fileIds);
        // The size test must come first, since std::equal reads as many IDs from ownIds as the
        // file has. A shorter file passes when its IDs begin the plug-in's list.
        const bool sameIds = fileIds.size() <= ownIds.size() &&
                             std::equal(fileIds.begin(), fileIds.end(), ownIds.begin());
        if (!sameIds) return "it holds another plug-in's parameters";
        return "";
    }
    if (startsWith(file, "Pmtr")) return "it is another plug-in's \"Pmtr\" chunk";
    if (const char* kind = foreignKind(file)) return std::string("it is ") + kind;
    return "";
}

}  // namespace vodrin::render
