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
// the current tile, both channels in one register) runs in between: the
// processor overlaps the two, and each lane still performs the plain loop's
// multiply, then add, tap by tap, in the plain loop's order.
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

__attribute__((always_inline)) inline void storePair(float* a, float* b, int32_t i, __m128d v) {
    a[i] = static_cast<float>(_mm_cvtsd_f64(v));
    b[i] = static_cast<float>(_mm_cvtsd_f64(_mm_unpackhi_pd(v, v)));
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

// The input low-pass of frame f, in place in the window (the slot holds
// the widened input and receives the low-passed one).
__attribute__((always_inline)) inline void lowPass(double* window, int32_t f, Serial& serial) {
    double* slot = window + 2 * (f + HISTORY);
    const __m128d x = _mm_load_pd(slot);
    serial.preFilter =
        _mm_add_pd(_mm_mul_pd(_mm_sub_pd(x, serial.preFilter), serial.smoothing), serial.preFilter);
    _mm_store_pd(slot, serial.preFilter);
}

// Section and tilt of phase P of one frame (y holds phase 0; phase p is
// ROW doubles further); the tilted first phase goes to wet.
template <int32_t P, int32_t ROW>
__attribute__((always_inline)) inline void chainPhase(const double* y, double* wet,
                                                      Serial& serial) {
    const __m128d v = _mm_load_pd(y + P * ROW);
    const __m128d allPass = _mm_add_pd(_mm_mul_pd(v, serial.b0), serial.section);
    serial.section = _mm_sub_pd(_mm_mul_pd(v, serial.b1), _mm_mul_pd(allPass, serial.a1));
    if constexpr (P == 0) _mm_store_pd(wet, _mm_sub_pd(v, _mm_mul_pd(allPass, serial.gain)));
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
struct TilePlace {
    double* window;
    const double* current;  // the dot products of the chain's tile
    double* wet;
    int32_t chainFirst;
    int32_t lowPassFirst;
    int32_t frames;
};

// Items I to END - 1 of a tile's serial work: item i is phase i % L of the
// chain of frame i / L of the current tile; the first phase also runs the
// low-pass of one frame two tiles ahead.
template <class Lanes, int32_t L, int32_t I, int32_t END>
__attribute__((always_inline)) inline void serialItems(const TilePlace& place, Serial& serial) {
    if constexpr (I < END) {
        constexpr int32_t K = I / L;
        constexpr int32_t P = I % L;
        if constexpr (P == 0) {
            if (place.lowPassFirst + K < place.frames)
                lowPass(place.window, place.lowPassFirst + K, serial);
        }
        if (place.chainFirst + K < place.frames) {
            chainPhase<P, Tiling<Lanes, L>::ROW>(place.current + 2 * K,
                                                 place.wet + 2 * (place.chainFirst + K), serial);
        }
        serialItems<Lanes, L, I + 1, END>(place, serial);
    }
}

// Steps S to STEPS - 1 of a tile: the taps that come before each step, then
// the step's serial items. Fine steps let the processor keep the chain
// busy while the dot products run.
template <class Lanes, int32_t L, int32_t S>
__attribute__((always_inline)) inline void
tileSteps(const double* h, const double* taps,
          typename Lanes::Vector (&sums)[Tiling<Lanes, L>::GROUPS][L], const TilePlace& place,
          Serial& serial) {
    using Tiles = Tiling<Lanes, L>;
    if constexpr (S < Tiles::STEPS) {
        constexpr int32_t ITEMS = Tiles::TILE * L / Tiles::STEPS;
        sumTaps<Lanes, L, stepBoundary(S, Tiles::STEPS), stepBoundary(S + 1, Tiles::STEPS)>(h, taps,
                                                                                            sums);
        serialItems<Lanes, L, S * ITEMS, (S + 1) * ITEMS>(place, serial);
        tileSteps<Lanes, L, S + 1>(h, taps, sums, place, serial);
    }
}

// One chunk of frames already widened into the window after its history:
// low-pass, dot products and the serial chain, the wet values into wet.
// The dot products of each tile are made while the chain of the tile
// before runs, and the low-pass runs two tiles ahead of the chain.
template <class Lanes, int32_t L>
__attribute__((always_inline)) inline void runChunk(double* window, const double* taps, double* wet,
                                                    int32_t frames, Serial& serial) {
    using Tiles = Tiling<Lanes, L>;
    constexpr int32_t TILE = Tiles::TILE;
    typename Lanes::Vector sums[Tiles::GROUPS][L];
    alignas(32) double rows[2][L * Tiles::ROW];
    const int32_t ahead = frames < 2 * TILE ? frames : 2 * TILE;
    for (int32_t f = 0; f < ahead; ++f) lowPass(window, f, serial);
    sumTaps<Lanes, L, 0, TAPS>(window, taps, sums);
    storeSums<Lanes, L>(rows[0], sums);
    const int32_t tiles = (frames + TILE - 1) / TILE;
    for (int32_t tile = 0; tile < tiles; ++tile) {
        const int32_t chainFirst = tile * TILE;
        const TilePlace place{window,     rows[tile & 1],        wet,
                              chainFirst, chainFirst + 2 * TILE, frames};
        // The last tile's successor is computed from spare frames and never
        // used; that keeps the loop body the same for every tile.
        tileSteps<Lanes, L, 0>(window + 2 * (chainFirst + TILE), taps, sums, place, serial);
        storeSums<Lanes, L>(rows[(tile + 1) & 1], sums);
    }
}

// One pair of channels, the whole block (a and b may be the same channel:
// then both lanes compute it and every store writes the same value twice).
// Answers whether a wet value reached full scale. Flattened: everything it
// calls is written into it, so the sums and the states stay in registers.
template <class Lanes, int32_t L, typename T>
__attribute__((flatten)) bool runPair(const Block<T>& block, int32_t a, int32_t b, double* wet) {
    Serial serial{_mm_set1_pd(block.smoothing),
                  _mm_set1_pd(block.b0),
                  _mm_set1_pd(block.b1),
                  _mm_set1_pd(block.a1),
                  _mm_set1_pd(block.gain),
                  _mm_set_pd(block.preFilterState[b], block.preFilterState[a]),
                  _mm_set_pd(block.sectionState[b][0], block.sectionState[a][0])};
    const __m128d share = _mm_set1_pd(block.mix);
    const __m128d minusOne = _mm_set1_pd(-1.0);
    const __m128d one = _mm_set1_pd(1.0);
    __m128d clip = _mm_setzero_pd();
    double* const window = block.window;
    double* const dryA = block.dryDelay[a];
    double* const dryB = block.dryDelay[b];
    for (int32_t first = 0; first < block.count; first += CHUNK_FRAMES) {
        const int32_t left = block.count - first;
        const int32_t frames = left < CHUNK_FRAMES ? left : CHUNK_FRAMES;
        const T* const inputA = block.inputs[a] + first;
        const T* const inputB = block.inputs[b] + first;
        T* const outputA = block.outputs[a] + first;
        T* const outputB = block.outputs[b] + first;
        // The channel buffers at the window start of the chunk's first frame.
        double* const historyA = block.buffers[a] + block.bufferPosition + first;
        double* const historyB = block.buffers[b] + block.bufferPosition + first;

        // The 32 frames of history, then the inputs widened, pair by pair.
        for (int32_t k = 0; k < HISTORY; ++k) {
            _mm_store_pd(window + 2 * k, _mm_set_pd(historyB[k], historyA[k]));
        }
        for (int32_t f = 0; f < frames; ++f) {
            _mm_store_pd(window + 2 * (f + HISTORY), loadPair(inputA, inputB, f));
        }

        runChunk<Lanes, L>(window, block.taps, wet, frames, serial);

        // Off the serial chain, frame by frame: the low-passed inputs into
        // the channel buffers, the mix of the wet values with the delayed
        // inputs, the outputs and the clip check. Every input of the chunk
        // has been read before any output is written.
        for (int32_t f = 0; f < frames; ++f) {
            const __m128d lowPassed = _mm_load_pd(window + 2 * (f + HISTORY));
            _mm_storeh_pd(historyB + f + HISTORY, lowPassed);
            _mm_storel_pd(historyA + f + HISTORY, lowPassed);
        }
        int32_t dry = (block.dryPosition + first) & (LATENCY - 1);
        for (int32_t f = 0; f < frames; ++f) {
            const __m128d w = _mm_load_pd(wet + 2 * f);
            const __m128d x = loadPair(inputA, inputB, f);
            const __m128d delayed = _mm_loadh_pd(_mm_load_sd(dryA + dry), dryB + dry);
            const __m128d output = _mm_add_pd(delayed, _mm_mul_pd(_mm_sub_pd(w, delayed), share));
            _mm_storeh_pd(dryB + dry, x);
            _mm_storel_pd(dryA + dry, x);
            storePair(outputA, outputB, f, output);
            clip = _mm_or_pd(clip, _mm_or_pd(_mm_cmple_pd(w, minusOne), _mm_cmpge_pd(w, one)));
            dry = (dry + 1) & (LATENCY - 1);
        }
    }
    // Lane B first: when both lanes are one channel they agree anyway.
    _mm_storeh_pd(&block.preFilterState[b], serial.preFilter);
    _mm_storel_pd(&block.preFilterState[a], serial.preFilter);
    _mm_storeh_pd(&block.sectionState[b][0], serial.section);
    _mm_storel_pd(&block.sectionState[a][0], serial.section);
    return _mm_movemask_pd(clip) != 0;
}

template <class Lanes, int32_t L, typename T>
bool runPairs(const Block<T>& block) {
    // The wet values of one chunk, frame by frame.
    alignas(32) double wet[2 * CHUNK_FRAMES];
    bool clip = false;
    for (int32_t a = 0; a < block.channels; a += 2) {
        const int32_t b = a + 1 < block.channels ? a + 1 : a;
        if (runPair<Lanes, L>(block, a, b, wet)) clip = true;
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
