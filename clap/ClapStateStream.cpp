// SPDX-License-Identifier: ISC
#include "ClapStateStream.h"

namespace clapadapter {

namespace {

constexpr uint64_t STEP_BYTES = 65536;

}  // namespace

bool readWholeStream(const clap::clap_istream* stream, std::vector<uint8_t>& bytes) {
    if (stream == nullptr || stream->read == nullptr) return false;
    bytes.clear();
    while (bytes.size() < MAX_STATE_BYTES) {
        const size_t have = bytes.size();
        // The last request shrinks to what the limit leaves: with 1,040,000 bytes held, 8,576 are
        // asked for.
        uint64_t ask = MAX_STATE_BYTES - have;
        if (ask > STEP_BYTES) ask = STEP_BYTES;
        bytes.resize(have + ask);
        const int64_t got = stream->read(stream, bytes.data() + have, ask);
        // A failed call drops only its own room, so bytes keeps what earlier calls gave.
        if (got < 0 || static_cast<uint64_t>(got) > ask) {
            bytes.resize(have);
            return false;
        }
        bytes.resize(have + static_cast<size_t>(got));
        // Zero marks the end of the stream.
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
        // Zero is a failure here, unlike in reading: without progress the loop would never end.
        if (wrote <= 0 || static_cast<uint64_t>(wrote) > ask) return false;
        // A short write resumes where it stopped: 1,000 taken of 65,536 makes the next call start
        // 1,000 bytes further on.
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace clapadapter
