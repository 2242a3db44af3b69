// SPDX-License-Identifier: ISC
#include "Vst3StateStream.h"

#include "QNPlugin.h"

namespace vst3adapter {

namespace {

// Moves plug-in state between the host's stream and a byte vector. Reading begins with a header;
// if it has the chunk tag and a plausible length, just that many bytes are read and a bypass
// trailer is tried after them, otherwise up to MAX_STATE_BYTES are taken. A stream may move fewer
// bytes than asked, so both directions loop, in pieces of at most 65536 bytes.
constexpr size_t HEADER_BYTES = 24;
constexpr uint32_t BYPASS_TRAILER_TAG = 0x514E6279u;  // "QNby"

// Reads until `wanted` bytes are in or the stream gives no more.
void readInto(vst3::IBStream* stream, std::vector<uint8_t>& bytes, size_t wanted) {
    while (bytes.size() < wanted) {
        size_t have = bytes.size();
        size_t ask = wanted - have;
        if (ask > 65536) ask = 65536;
        bytes.resize(have + ask);
        vst3::int32 got = 0;
        vst3::tresult r = stream->read(bytes.data() + have, static_cast<vst3::int32>(ask), &got);
        // Zero bytes must end the loop, or it would spin at the end of the stream. A count above
        // ask cannot be true of the buffer.
        if (r != vst3::kResultOk || got <= 0 || static_cast<size_t>(got) > ask) {
            bytes.resize(have);
            return;
        }
        // Asking for 100 and getting 40 keeps 40; the next round asks for 60.
        bytes.resize(have + static_cast<size_t>(got));
    }
}

uint32_t bigEndianWord(const std::vector<uint8_t>& bytes, size_t at) {
    // Widened before shifting, as a byte promoted to int could reach the sign bit at 24.
    return (static_cast<uint32_t>(bytes[at]) << 24) | (static_cast<uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<uint32_t>(bytes[at + 2]) << 8) | static_cast<uint32_t>(bytes[at + 3]);
}

// The bypass trailer that may follow a tagged chunk; bytes that are no
// trailer are given back to the stream, which may hold more than our state.
void readTrailer(vst3::IBStream* stream, std::vector<uint8_t>& bytes) {
    const size_t chunkEnd = bytes.size();
    readInto(stream, bytes, chunkEnd + QNPlugin::BYPASS_TRAILER_BYTES);
    const size_t extra = bytes.size() - chunkEnd;
    if (extra == static_cast<size_t>(QNPlugin::BYPASS_TRAILER_BYTES) &&
        bigEndianWord(bytes, chunkEnd) == BYPASS_TRAILER_TAG)
        return;
    bytes.resize(chunkEnd);
    if (extra > 0) stream->seek(-static_cast<vst3::int64>(extra), vst3::kIBSeekCur, nullptr);
}

}  // namespace

std::vector<uint8_t> readStateChunk(vst3::IBStream* stream) {
    std::vector<uint8_t> bytes;
    if (stream == nullptr) return bytes;
    readInto(stream, bytes, HEADER_BYTES);
    // Twelve bytes cover the tag at 0 and the length at 8 to 11.
    bool tagged = bytes.size() >= 12 && bigEndianWord(bytes, 0) == 0x506D7472u;
    if (tagged) {
        uint32_t total = bigEndianWord(bytes, 8);
        // The length counts the header, so less than 24 is not believed.
        if (total >= HEADER_BYTES && total <= static_cast<uint32_t>(MAX_STATE_BYTES)) {
            readInto(stream, bytes, total);
            // A chunk cut short is returned as it is, with no trailer looked for.
            if (bytes.size() == total) readTrailer(stream, bytes);
            return bytes;
        }
    }
    // Fewer bytes than a header mean the stream has already ended.
    if (bytes.size() == HEADER_BYTES) readInto(stream, bytes, MAX_STATE_BYTES);
    return bytes;
}

bool writeStateChunk(vst3::IBStream* stream, const std::vector<uint8_t>& bytes) {
    if (stream == nullptr) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        vst3::int32 wrote = 0;
        size_t left = bytes.size() - done;
        vst3::tresult r =
            stream->write(const_cast<uint8_t*>(bytes.data()) + done,
                          static_cast<vst3::int32>(left > 65536 ? 65536 : left), &wrote);
        if (r != vst3::kResultOk || wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

vst3::tresult restoreStateFrom(vst3::IBStream* stream, QNPlugin& plugin) {
    if (stream == nullptr) return vst3::kInvalidArgument;
    try {
        std::vector<uint8_t> bytes = readStateChunk(stream);
        return plugin.restoreStateWithBypass(bytes.data(), static_cast<int32_t>(bytes.size()))
                   ? vst3::kResultOk
                   : vst3::kResultFalse;
    } catch (...) {
        return vst3::kOutOfMemory;
    }
}

}  // namespace vst3adapter
