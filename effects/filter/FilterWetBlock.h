// SPDX-License-Identifier: ISC
// What the vectorised forms of the filter's wet path read and write for one
// block, and the forms themselves. Each form gives, output for output and
// memory for memory, exactly what the plain sample loop gives: the same IEEE
// operations on the same operands in the same order, only several channels
// and frames at a time.
#pragma once

#include <cstdint>

namespace FilterWetBlock {

constexpr int32_t CHANNELS = 8;
constexpr int32_t TAPS = 33;
constexpr int32_t LATENCY = 16;
// Every tap stored four times over, so a vector of taps is one plain load.
constexpr int32_t TAP_COPIES = 4;
// Frames the forms work through at a time, with their 32 frames of history.
constexpr int32_t CHUNK_FRAMES = 512;
// Frames read past a chunk by the last tiles of dot products; their results
// are never used.
constexpr int32_t SPARE_FRAMES = 64;
// Doubles of the scratch window: two channels per frame.
constexpr int32_t WINDOW_DOUBLES = 2 * (TAPS - 1 + CHUNK_FRAMES + SPARE_FRAMES);
// Doubles of the scratch of dry inputs: the 16 frames before a chunk, then
// the chunk's inputs widened, two channels per frame.
constexpr int32_t DELAYED_DOUBLES = 2 * (LATENCY + CHUNK_FRAMES);

enum class Form : int32_t { PLAIN = 0, SSE2 = 1, AVX2 = 2 };

// One block of the wet path; pointers refer to the filter's own memories.
template <typename T>
struct Block {
    T* const* inputs;
    T* const* outputs;
    int32_t count;
    int32_t channels;
    int32_t factor;  // oversampling: 1, 2 or 4
    double* const* buffers;
    int32_t bufferPosition;
    double (*dryDelay)[LATENCY];
    int32_t dryPosition;
    double* preFilterState;
    double (*sectionState)[2];
    double smoothing;
    double b0;
    double b1;
    double a1;
    double gain;
    double mix;
    // [phase][tap][copy], 32-byte aligned.
    const double* taps;
    // WINDOW_DOUBLES doubles of scratch, 32-byte aligned.
    double* window;
    // DELAYED_DOUBLES doubles of scratch, 32-byte aligned.
    double* delayed;
};

// Runs the block; answers whether a wet value reached full scale. The
// shared positions are left for the caller to advance.
bool runSse2(const Block<float>& block);
bool runSse2(const Block<double>& block);
bool runAvx2(const Block<float>& block);
bool runAvx2(const Block<double>& block);

// The fastest form this processor runs.
Form fastestForm();
// Whether this processor runs the form.
bool formRuns(Form form);

}  // namespace FilterWetBlock
