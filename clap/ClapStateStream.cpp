// SPDX-License-Identifier: ISC
#include "ClapStateStream.h"

#include "QNPlugin.h"

namespace clapadapter {

namespace {

constexpr uint32_t CHUNK_TAG = 0x506D7472u;   // "Pmtr"
constexpr uint32_t BYPASS_TAG = 0x42797073u;  // "Byps"
constexpr size_t CHUNK_HEADER_BYTES = 12;
constexpr size_t BYPASS_BYTES = 8;
constexpr uint64_t STEP_BYTES = 65536;

uint32_t bigEndianWord(const std::vector<uint8_t>& bytes, size_t at) {
    return (static_cast<uint32_t>(bytes[at]) << 24) | (static_cast<uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<uint32_t>(bytes[at + 2]) << 8) | static_cast<uint32_t>(bytes[at + 3]);
}

void appendWord(std::vector<uint8_t>& bytes, uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(word >> shift));
}

}  // namespace

bool readWholeStream(const clap::clap_istream* stream, std::vector<uint8_t>& bytes) {
    if (stream == nullptr || stream->read == nullptr) return false;
    bytes.clear();
    while (bytes.size() < MAX_STATE_BYTES) {
        const size_t have = bytes.size();
        uint64_t ask = MAX_STATE_BYTES - have;
        if (ask > STEP_BYTES) ask = STEP_BYTES;
        bytes.resize(have + ask);
        const int64_t got = stream->read(stream, bytes.data() + have, ask);
        if (got < 0 || static_cast<uint64_t>(got) > ask) {
            bytes.resize(have);
            return false;
        }
        bytes.resize(have + static_cast<size_t>(got));
        if (got == 0) break;
    }
    return true;
}

bool writeWholeStream(const clap::clap_ostream* stream, const std::vector<uint8_t>& bytes) {
    if (stream == nullptr || stream->write == nullptr) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const uint64_t left = bytes.size() - done;
        const uint64_t ask = left > STEP_BYTES ? STEP_BYTES : left;
        const int64_t wrote = stream->write(stream, bytes.data() + done, ask);
        if (wrote <= 0 || static_cast<uint64_t>(wrote) > ask) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

std::vector<uint8_t> stateBytes(QNPlugin& plugin) {
    int32_t size = 0;
    const uint8_t* chunk = static_cast<const uint8_t*>(plugin.saveState(&size));
    std::vector<uint8_t> bytes(chunk, chunk + (chunk != nullptr && size > 0 ? size : 0));
    if (plugin.hasSoftBypass()) {
        appendWord(bytes, BYPASS_TAG);
        appendWord(bytes, plugin.getBypass() ? 1u : 0u);
    }
    return bytes;
}

bool restoreStateBytes(QNPlugin& plugin, const std::vector<uint8_t>& bytes) {
    size_t chunkBytes = bytes.size();
    const bool tagged = bytes.size() >= CHUNK_HEADER_BYTES && bigEndianWord(bytes, 0) == CHUNK_TAG;
    if (tagged) {
        const uint32_t stated = bigEndianWord(bytes, 8);
        if (stated >= CHUNK_HEADER_BYTES && stated <= bytes.size()) chunkBytes = stated;
    }
    std::vector<uint8_t> chunk(bytes.begin(), bytes.begin() + static_cast<long>(chunkBytes));
    if (!plugin.restoreState(chunk.data(), static_cast<int32_t>(chunk.size()))) return false;
    const size_t rest = bytes.size() - chunkBytes;
    if (rest >= BYPASS_BYTES && bigEndianWord(bytes, chunkBytes) == BYPASS_TAG) {
        const uint32_t word = bigEndianWord(bytes, chunkBytes + 4);
        if (word <= 1) plugin.setBypass(word == 1);
    }
    return true;
}

}  // namespace clapadapter
