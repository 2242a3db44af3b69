// SPDX-License-Identifier: ISC
// The vectorised wet path, written once for any vector width. Included by
// one source file per instruction set, each after defining its Lanes type
// (the vector of dot-product lanes: a pair of channels times one or more
// consecutive frames). Everything here has internal linkage on purpose, so
// that code compiled for a wider instruction set can never be picked by the
// linker for a narrower one.
//
// Per pair of channels {A, B}, the block is worked through in tiles of
// frames. The 33-tap dot products of a tile depend only on the low-passed
// input, so they are computed one tile ahead, while the serial part (the
// input low-pass two tiles ahead, and per phase the section and the tilt of
// the current tile, both channels in one register, with the first phase's
// mix straight into the outputs) runs in between: the processor overlaps
// the two, and each lane still performs the plain loop's multiply, then
// add, tap by tap, in the plain loop's order. No pass of its own goes
// through the block before or after.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "FilterWetBlock.h"

namespace {

using FilterWetBlock::Block;
using FilterWetBlock::CHUNK_FRAMES;
using FilterWetBlock::LATENCY;
using FilterWetBlock::TAP_COPIES;
using FilterWetBlock::TAPS;

constexpr int32_t HISTORY = TAPS - 1;

// The tap summed j-th: taps 1 to 32 in order, then tap 0.
constexpr int32_t tapSummed(int32_t j) {
    return j < HISTORY ? j + 1 : 0;
}

template <typename T>
__attribute__((always_inline)) inline __m128d loadPair(const T* a, const T* b, int32_t i) {
    return _mm_set_pd(static_cast<double>(b[i]), static_cast<double>(a[i]));
}

// The rounding to float is the same IEEE conversion as the plain loop's cast.
__attribute__((always_inline)) inline void storePair(float* a, float* b, int32_t i, __m128d v) {
    const __m128 x = _mm_cvtpd_ps(v);
    _mm_store_ss(a + i, x);
    _mm_store_ss(b + i, _mm_shuffle_ps(x, x, 1));
}

__attribute__((always_inline)) inline void storePair(double* a, double* b, int32_t i, __m128d v) {
    _mm_storel_pd(a + i, v);
    _mm_storeh_pd(b + i, v);
}

// The serial part's coefficients and memories, both channels in each
// register; a local of the pair's loop, so that it lives in registers.
struct Serial {
    __m128d smoothing;
    __m128d b0;
    __m128d b1;
    __m128d a1;
    __m128d gain;
    __m128d preFilter;
    __m128d section;
    // The mix, and the largest wet magnitude so far (a NaN changes
    // nothing), for the clip check: a magnitude of 1 or more is a value at
    // or beyond -1 or +1.
    __m128d share;
    __m128d peak;
};

template <class Lanes, int32_t L>
struct Tiling {
    // Vectors per phase in one tile, and the tile's frames.
    static constexpr int32_t GROUPS = Lanes::sums(L) / L;
    static constexpr int32_t TILE = GROUPS * Lanes::FRAMES;
    // Doubles of one phase's row in a tile of dot products.
    static constexpr int32_t ROW = 2 * TILE;
    // Serial steps of a tile, each of a few phases of the chain (measured
    // per vector width and factor: the finest that keeps the chain fed).
    static constexpr int32_t STEPS = TILE * L / Lanes::phasesPerStep(L);
};

// Where one chunk of a pair reads and writes, all at the chunk's first
// frame: the inputs and outputs, the widened inputs (slot f: frame f - 16,
// so the dry input of frame f; the chunk's own from slot 16 on), the pair
// window and the two channels' own buffers.
template <typename T>
struct ChunkPlace {
    const T* inputA;
    const T* inputB;
    T* outputA;
    T* outputB;
    double* delayed;
    double* window;
    double* historyA;
    double* historyB;
    int32_t frames;
};

// The input of frame f widened (kept for the dry mix 16 frames later) and
// low-passed, into the window and the channel buffers.
template <typename T>
__attribute__((always_inline)) inline void lowPass(const ChunkPlace<T>& place, int32_t f,
                                                   Serial& serial) {
    const __m128d x = loadPair(place.inputA, place.inputB, f);
    _mm_store_pd(place.delayed + 2 * (LATENCY + f), x);
    serial.preFilter =
        _mm_add_pd(_mm_mul_pd(_mm_sub_pd(x, serial.preFilter), serial.smoothing), serial.preFilter);
    _mm_store_pd(place.window + 2 * (f + HISTORY), serial.preFilter);
    // Lane B first: when both lanes are one channel they agree anyway.
    _mm_storeh_pd(place.historyB + f + HISTORY, serial.preFilter);
    _mm_storel_pd(place.historyA + f + HISTORY, serial.preFilter);
}

// Section and tilt of phase P of frame f (y holds its phase 0; phase p is
// ROW doubles further); the tilted first phase is mixed with the delayed
// input into the outputs.
template <int32_t P, int32_t ROW, typename T>
__attribute__((always_inline)) inline void chainPhase(const double* y, const ChunkPlace<T>& place,
                                                      int32_t f, Serial& serial) {
    const __m128d v = _mm_load_pd(y + P * ROW);
    const __m128d allPass = _mm_add_pd(_mm_mul_pd(v, serial.b0), serial.section);
    serial.section = _mm_sub_pd(_mm_mul_pd(v, serial.b1), _mm_mul_pd(allPass, serial.a1));
    if constexpr (P == 0) {
        const __m128d wet = _mm_sub_pd(v, _mm_mul_pd(allPass, serial.gain));
        const __m128d dry = _mm_load_pd(place.delayed + 2 * f);
        const __m128d output = _mm_add_pd(dry, _mm_mul_pd(_mm_sub_pd(wet, dry), serial.share));
        storePair(place.outputA, place.outputB, f, output);
        const __m128d magnitudeBits = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
        serial.peak = _mm_max_pd(_mm_and_pd(wet, magnitudeBits), serial.peak);
    }
}

// Taps FROM to END - 1 (in summing order) of the dot products of one tile
// (h: the window at the tile's first frame), every phase and group.
template <class Lanes, int32_t L, int32_t J, int32_t END>
__attribute__((always_inline)) inline void
sumTaps(const double* h, const double* taps,
        typename Lanes::Vector (&sums)[Tiling<Lanes, L>::GROUPS][L]) {
    if constexpr (J < END) {
        using Vector = typename Lanes::Vector;
        constexpr int32_t GROUPS = Tiling<Lanes, L>::GROUPS;
        constexpr int32_t TAP = tapSummed(J);
#pragma GCC unroll 4
        for (int32_t p = 0; p < L; ++p) {
            const Vector k = Lanes::load(taps + (p * TAPS + TAP) * TAP_COPIES);
#pragma GCC unroll 8
            for (int32_t g = 0; g < GROUPS; ++g) {
                const Vector product =
                    Lanes::mul(k, Lanes::loadWindow(h + 2 * (g * Lanes::FRAMES + TAP)));
                if constexpr (J == 0) {
                    sums[g][p] = product;
                } else {
                    sums[g][p] = Lanes::add(sums[g][p], product);
                }
                // Each sum is kept in a register tap by tap, so the compiler
                // interleaves the independent sums rather than writing each
                // out as one long chain.
                asm("" : "+x"(sums[g][p]));
            }
        }
        sumTaps<Lanes, L, J + 1, END>(h, taps, sums);
    }
}

template <class Lanes, int32_t L>
__attribute__((always_inline)) inline void
storeSums(double* row, typename Lanes::Vector (&sums)[Tiling<Lanes, L>::GROUPS][L]) {
#pragma GCC unroll 4
    for (int32_t p = 0; p < L; ++p) {
#pragma GCC unroll 8
        for (int32_t g = 0; g < Tiling<Lanes, L>::GROUPS; ++g) {
            Lanes::store(row + p * Tiling<Lanes, L>::ROW + 2 * g * Lanes::FRAMES, sums[g][p]);
        }
    }
}

// The first tap after which serial step s of a tile is due: the steps are
// spread evenly over the 33 taps.
constexpr int32_t stepBoundary(int32_t s, int32_t tile) {
    return (s * TAPS + tile - 1) / tile;
}

// Where the chain is within the chunk while a tile of dot products is made.
template <typename T>
struct TilePlace {
    const ChunkPlace<T>& chunk;
    const double* current;  // the dot products of the chain's tile
    int32_t chainFirst;
    int32_t lowPassFirst;
};

// Items I to END - 1 of a tile's serial work: item i is phase i % L of the
// chain of frame i / L of the current tile; the first phase also runs the
// low-pass of one frame two tiles ahead.
// CHECKED: whether the frames may run past the chunk (only near its end).
template <class Lanes, int32_t L, bool CHECKED, int32_t I, int32_t END, typename T>
__attribute__((always_inline)) inline void serialItems(const TilePlace<T>& place, Serial& serial) {
    if constexpr (I < END) {
        constexpr int32_t K = I / L;
        constexpr int32_t P = I % L;
        if constexpr (P == 0) {
            if (!CHECKED || place.lowPassFirst + K < place.chunk.frames)
                lowPass(place.chunk, place.lowPassFirst + K, serial);
        }
        if (!CHECKED || place.chainFirst + K < place.chunk.frames) {
            chainPhase<P, Tiling<Lanes, L>::ROW>(place.current + 2 * K, place.chunk,
                                                 place.chainFirst + K, serial);
        }
        serialItems<Lanes, L, CHECKED, I + 1, END>(place, serial);
    }
}

// Steps S to STEPS - 1 of a tile: the taps that come before each step, then
// the step's serial items. Fine steps let the processor keep the chain
// busy while the dot products run. SUMS: whether a next tile needs its
// dot products.
template <class Lanes, int32_t L, bool CHECKED, bool SUMS, int32_t S, typename T>
__attribute__((always_inline)) inline void
tileSteps(const double* h, const double* taps,
          typename Lanes::Vector (&sums)[Tiling<Lanes, L>::GROUPS][L], const TilePlace<T>& place,
          Serial& serial) {
    using Tiles = Tiling<Lanes, L>;
    if constexpr (S < Tiles::STEPS) {
        constexpr int32_t ITEMS = Tiles::TILE * L / Tiles::STEPS;
        if constexpr (SUMS) {
            sumTaps<Lanes, L, stepBoundary(S, Tiles::STEPS), stepBoundary(S + 1, Tiles::STEPS)>(
                h, taps, sums);
        }
        serialItems<Lanes, L, CHECKED, S * ITEMS, (S + 1) * ITEMS>(place, serial);
        tileSteps<Lanes, L, CHECKED, SUMS, S + 1>(h, taps, sums, place, serial);
    }
}

// The chain of one tile, with the next tile's dot products made meanwhile.
template <class Lanes, int32_t L, bool CHECKED, bool SUMS, typename T>
__attribute__((always_inline)) inline void
runTile(const ChunkPlace<T>& chunk, const double* taps,
        typename Lanes::Vector (&sums)[Tiling<Lanes, L>::GROUPS][L],
        double (&rows)[2][L * Tiling<Lanes, L>::ROW], int32_t tile, Serial& serial) {
    constexpr int32_t TILE = Tiling<Lanes, L>::TILE;
    const int32_t chainFirst = tile * TILE;
    const TilePlace<T> place{chunk, rows[tile & 1], chainFirst, chainFirst + 2 * TILE};
    tileSteps<Lanes, L, CHECKED, SUMS, 0>(chunk.window + 2 * (chainFirst + TILE), taps, sums, place,
                                          serial);
    if constexpr (SUMS) storeSums<Lanes, L>(rows[(tile + 1) & 1], sums);
}

// One chunk of frames after the window's history: low-pass, dot products,
// the serial chain and the mix into the outputs. The dot products of each
// tile are made while the chain of the tile before runs, and the low-pass
// runs two tiles ahead of the chain, so every input a tile's chain
// overwrites (in place) has been read before.
template <class Lanes, int32_t L, typename T>
__attribute__((always_inline)) inline void runChunk(const ChunkPlace<T>& chunk, const double* taps,
                                                    Serial& serial) {
    using Tiles = Tiling<Lanes, L>;
    constexpr int32_t TILE = Tiles::TILE;
    typename Lanes::Vector sums[Tiles::GROUPS][L];
    alignas(32) double rows[2][L * Tiles::ROW];
    const int32_t frames = chunk.frames;
    const int32_t ahead = frames < 2 * TILE ? frames : 2 * TILE;
    for (int32_t f = 0; f < ahead; ++f) lowPass(chunk, f, serial);
    sumTaps<Lanes, L, 0, TAPS>(chunk.window, taps, sums);
    storeSums<Lanes, L>(rows[0], sums);
    const int32_t tiles = (frames + TILE - 1) / TILE;
    int32_t tile = 0;
    // Tiles whose chain and low-pass lie wholly inside the chunk, then the
    // rest with their frames checked; the last without a successor. At 4x
    // the checks cost less than a third copy of the large tile (measured).
    if constexpr (L < 4 && Lanes::FRAMES > 1) {
        for (; (tile + 3) * TILE <= frames; ++tile) {
            runTile<Lanes, L, false, true>(chunk, taps, sums, rows, tile, serial);
        }
    }
    for (; tile + 1 < tiles; ++tile) {
        runTile<Lanes, L, true, true>(chunk, taps, sums, rows, tile, serial);
    }
    runTile<Lanes, L, true, false>(chunk, taps, sums, rows, tile, serial);
}

// One pair of channels, the whole block (a and b may be the same channel:
// then both lanes compute it and every store writes the same value twice).
// Answers whether a wet value reached full scale. Flattened: everything it
// calls is written into it, so the sums and the states stay in registers.
// The 16-frame rings are read once before the block and written once after.
template <class Lanes, int32_t L, typename T>
__attribute__((flatten)) bool runPair(const Block<T>& block, int32_t a, int32_t b) {
    Serial serial{_mm_set1_pd(block.smoothing),
                  _mm_set1_pd(block.b0),
                  _mm_set1_pd(block.b1),
                  _mm_set1_pd(block.a1),
                  _mm_set1_pd(block.gain),
                  _mm_set_pd(block.preFilterState[b], block.preFilterState[a]),
                  _mm_set_pd(block.sectionState[b][0], block.sectionState[a][0]),
                  _mm_set1_pd(block.mix),
                  _mm_setzero_pd()};
    double* const window = block.window;
    double* const delayed = block.delayed;
    double* const dryA = block.dryDelay[a];
    double* const dryB = block.dryDelay[b];
    for (int32_t k = 0; k < LATENCY; ++k) {
        const int32_t slot = (block.dryPosition + k) & (LATENCY - 1);
        _mm_store_pd(delayed + 2 * k, _mm_set_pd(dryB[slot], dryA[slot]));
    }
    for (int32_t first = 0; first < block.count; first += CHUNK_FRAMES) {
        const int32_t left = block.count - first;
        const int32_t frames = left < CHUNK_FRAMES ? left : CHUNK_FRAMES;
        const ChunkPlace<T> chunk{block.inputs[a] + first,
                                  block.inputs[b] + first,
                                  block.outputs[a] + first,
                                  block.outputs[b] + first,
                                  delayed,
                                  window,
                                  block.buffers[a] + block.bufferPosition + first,
                                  block.buffers[b] + block.bufferPosition + first,
                                  frames};
        // The 32 frames of history, two a step.
        for (int32_t k = 0; k < HISTORY; k += 2) {
            const __m128d x = _mm_loadu_pd(chunk.historyA + k);
            const __m128d y = _mm_loadu_pd(chunk.historyB + k);
            _mm_store_pd(window + 2 * k, _mm_unpacklo_pd(x, y));
            _mm_store_pd(window + 2 * k + 2, _mm_unpackhi_pd(x, y));
        }
        runChunk<Lanes, L>(chunk, block.taps, serial);
        // The chunk's last 16 inputs are the next chunk's delayed ones.
        for (int32_t k = 0; k < LATENCY; ++k) {
            _mm_store_pd(delayed + 2 * k, _mm_load_pd(delayed + 2 * (frames + k)));
        }
    }
    // The rings, as the plain loop leaves them after the block.
    for (int32_t k = 0; k < LATENCY; ++k) {
        const int32_t slot = (block.dryPosition + block.count + k) & (LATENCY - 1);
        const __m128d d = _mm_load_pd(delayed + 2 * k);
        _mm_storeh_pd(dryB + slot, d);
        _mm_storel_pd(dryA + slot, d);
    }
    // Lane B first: when both lanes are one channel they agree anyway.
    _mm_storeh_pd(&block.preFilterState[b], serial.preFilter);
    _mm_storel_pd(&block.preFilterState[a], serial.preFilter);
    _mm_storeh_pd(&block.sectionState[b][0], serial.section);
    _mm_storel_pd(&block.sectionState[a][0], serial.section);
    return _mm_movemask_pd(_mm_cmpge_pd(serial.peak, _mm_set1_pd(1.0))) != 0;
}

template <class Lanes, int32_t L, typename T>
bool runPairs(const Block<T>& block) {
    bool clip = false;
    for (int32_t a = 0; a < block.channels; a += 2) {
        const int32_t b = a + 1 < block.channels ? a + 1 : a;
        if (runPair<Lanes, L>(block, a, b)) clip = true;
    }
    return clip;
}

template <class Lanes, typename T>
bool runForm(const Block<T>& block) {
    if (block.count <= 0) return false;
    if (block.factor == 4) return runPairs<Lanes, 4>(block);
    if (block.factor == 2) return runPairs<Lanes, 2>(block);
    return runPairs<Lanes, 1>(block);
}

}  // namespace
