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
// processor overlaps the two, and each lane still performs today's multiply,
// then add, tap by tap, in today's order.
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

// Independent sums in flight: enough to hide the add latency.
constexpr int32_t ACCUMULATORS = 8;
constexpr int32_t HISTORY = TAPS - 1;

template <int32_t N>
struct Index {
    static constexpr int32_t value = N;
};

// Calls f(Index<0>) to f(Index<N - 1>) in order, written out at compile time.
template <int32_t I, int32_t N, class F>
__attribute__((always_inline)) inline void unrollFrom(F& f) {
    if constexpr (I < N) {
        f(Index<I>{});
        unrollFrom<I + 1, N>(f);
    }
}

template <int32_t N, class F>
__attribute__((always_inline)) inline void unroll(F&& f) {
    unrollFrom<0, N>(f);
}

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

// One pair of channels (A and B may be the same channel: then both lanes
// compute it, and every store writes the same value twice).
template <class Lanes, int32_t L, typename T>
class PairKernel {
public:
    using Vector = typename Lanes::Vector;
    // Vectors per phase in one tile, and the tile's frames.
    static constexpr int32_t GROUPS = ACCUMULATORS / L;
    static constexpr int32_t TILE = GROUPS * Lanes::FRAMES;
    // Doubles of one phase's row in a tile of dot products.
    static constexpr int32_t ROW = 2 * TILE;

    explicit PairKernel(const Block<T>& block)
        : smoothing(_mm_set1_pd(block.smoothing)),
          b0(_mm_set1_pd(block.b0)),
          b1(_mm_set1_pd(block.b1)),
          a1(_mm_set1_pd(block.a1)),
          gain(_mm_set1_pd(block.gain)),
          mix(_mm_set1_pd(block.mix)),
          taps(block.taps),
          window(block.window) {}

    // Runs the whole block for channels a and b; answers whether a wet value
    // reached full scale.
    bool run(const Block<T>& block, int32_t a, int32_t b) {
        preFilter = _mm_set_pd(block.preFilterState[b], block.preFilterState[a]);
        section = _mm_set_pd(block.sectionState[b][0], block.sectionState[a][0]);
        clip = _mm_setzero_pd();
        for (int32_t first = 0; first < block.count; first += CHUNK_FRAMES) {
            const int32_t left = block.count - first;
            inputA = block.inputs[a] + first;
            inputB = block.inputs[b] + first;
            outputA = block.outputs[a] + first;
            outputB = block.outputs[b] + first;
            historyA = block.buffers[a] + block.bufferPosition + first;
            historyB = block.buffers[b] + block.bufferPosition + first;
            dryA = block.dryDelay[a];
            dryB = block.dryDelay[b];
            dryPosition = (block.dryPosition + first) & (LATENCY - 1);
            runChunk(left < CHUNK_FRAMES ? left : CHUNK_FRAMES);
        }
        // Lane B first: when both lanes are one channel they agree anyway.
        _mm_storeh_pd(&block.preFilterState[b], preFilter);
        _mm_storel_pd(&block.preFilterState[a], preFilter);
        _mm_storeh_pd(&block.sectionState[b][0], section);
        _mm_storel_pd(&block.sectionState[a][0], section);
        return _mm_movemask_pd(clip) != 0;
    }

private:
    __attribute__((always_inline)) void runChunk(int32_t frames) {
        // The 32 frames of history, pair by pair.
        for (int32_t k = 0; k < HISTORY; ++k) {
            _mm_store_pd(window + 2 * k, _mm_set_pd(historyB[k], historyA[k]));
        }
        const int32_t ahead = frames < 2 * TILE ? frames : 2 * TILE;
        for (int32_t f = 0; f < ahead; ++f) lowPass(f);
        dotTile(0, rows[0], [](auto) {});
        const int32_t tiles = (frames + TILE - 1) / TILE;
        for (int32_t tile = 0; tile < tiles; ++tile) {
            const int32_t chainFirst = tile * TILE;
            const int32_t lowPassFirst = chainFirst + 2 * TILE;
            const double* current = rows[tile & 1];
            // The last tile's successor is computed from spare frames and
            // never used; that keeps the loop body the same for every tile.
            dotTile(chainFirst + TILE, rows[(tile + 1) & 1], [&](auto step) {
                constexpr int32_t S = decltype(step)::value;
                if (lowPassFirst + S < frames) lowPass(lowPassFirst + S);
                if (chainFirst + S < frames) chainFrame(chainFirst + S, current + 2 * S);
            });
        }
    }

    // The input low-pass of frame f, into the window and the channel buffers.
    __attribute__((always_inline)) void lowPass(int32_t f) {
        const __m128d x = loadPair(inputA, inputB, f);
        preFilter = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(x, preFilter), smoothing), preFilter);
        _mm_store_pd(window + 2 * (f + HISTORY), preFilter);
        _mm_storeh_pd(historyB + f + HISTORY, preFilter);
        _mm_storel_pd(historyA + f + HISTORY, preFilter);
    }

    // The dot products of the tile starting at frame first, all phases, into
    // rows; after tap j the serial steps due by then (spread evenly, TILE of
    // them in all) run through step.
    template <class Step>
    __attribute__((always_inline)) void dotTile(int32_t first, double* row, Step&& step) {
        const double* h = window + 2 * first;
        Vector sums[GROUPS][L];
        unroll<TAPS>([&](auto index) {
            constexpr int32_t J = decltype(index)::value;
            constexpr int32_t TAP = tapSummed(J);
            unroll<L>([&](auto phaseIndex) {
                constexpr int32_t P = decltype(phaseIndex)::value;
                const Vector k = Lanes::load(taps + (P * TAPS + TAP) * TAP_COPIES);
                unroll<GROUPS>([&](auto groupIndex) {
                    constexpr int32_t G = decltype(groupIndex)::value;
                    const Vector product =
                        Lanes::mul(k, Lanes::loadWindow(h + 2 * (G * Lanes::FRAMES + TAP)));
                    if constexpr (J == 0) {
                        sums[G][P] = product;
                    } else {
                        sums[G][P] = Lanes::add(sums[G][P], product);
                    }
                });
            });
            constexpr int32_t FROM = J * TILE / TAPS;
            constexpr int32_t TO = (J + 1) * TILE / TAPS;
            unroll<TO - FROM>([&](auto s) { step(Index<FROM + decltype(s)::value>{}); });
        });
        unroll<L>([&](auto phaseIndex) {
            constexpr int32_t P = decltype(phaseIndex)::value;
            unroll<GROUPS>([&](auto groupIndex) {
                constexpr int32_t G = decltype(groupIndex)::value;
                Lanes::store(row + P * ROW + 2 * G * Lanes::FRAMES, sums[G][P]);
            });
        });
    }

    // Section and tilt of frame f over its L phases (y holds phase 0 of this
    // frame; phase p is ROW doubles further), then the mix with the delayed
    // input, the output and the clip check.
    __attribute__((always_inline)) void chainFrame(int32_t f, const double* y) {
        __m128d wet = _mm_setzero_pd();
        unroll<L>([&](auto phaseIndex) {
            constexpr int32_t P = decltype(phaseIndex)::value;
            const __m128d v = _mm_load_pd(y + P * ROW);
            const __m128d allPass = _mm_add_pd(_mm_mul_pd(v, b0), section);
            section = _mm_sub_pd(_mm_mul_pd(v, b1), _mm_mul_pd(allPass, a1));
            if constexpr (P == 0) wet = _mm_sub_pd(v, _mm_mul_pd(allPass, gain));
        });
        const __m128d x = loadPair(inputA, inputB, f);
        const __m128d delayed = _mm_loadh_pd(_mm_load_sd(dryA + dryPosition), dryB + dryPosition);
        const __m128d output = _mm_add_pd(delayed, _mm_mul_pd(_mm_sub_pd(wet, delayed), mix));
        _mm_storeh_pd(dryB + dryPosition, x);
        _mm_storel_pd(dryA + dryPosition, x);
        storePair(outputA, outputB, f, output);
        const __m128d low = _mm_cmple_pd(wet, _mm_set1_pd(-1.0));
        const __m128d high = _mm_cmpge_pd(wet, _mm_set1_pd(1.0));
        clip = _mm_or_pd(clip, _mm_or_pd(low, high));
        dryPosition = (dryPosition + 1) & (LATENCY - 1);
    }

    const __m128d smoothing;
    const __m128d b0;
    const __m128d b1;
    const __m128d a1;
    const __m128d gain;
    const __m128d mix;
    const double* const taps;
    double* const window;

    const T* inputA = nullptr;
    const T* inputB = nullptr;
    T* outputA = nullptr;
    T* outputB = nullptr;
    // The channel buffers at the window start of the chunk's first frame.
    double* historyA = nullptr;
    double* historyB = nullptr;
    double* dryA = nullptr;
    double* dryB = nullptr;
    int32_t dryPosition = 0;
    __m128d preFilter;
    __m128d section;
    __m128d clip;
    // Dot products of two tiles: the one the chain reads, the one being made.
    alignas(32) double rows[2][L * ROW];
};

template <class Lanes, int32_t L, typename T>
bool runPairs(const Block<T>& block) {
    PairKernel<Lanes, L, T> kernel(block);
    bool clip = false;
    for (int32_t a = 0; a < block.channels; a += 2) {
        const int32_t b = a + 1 < block.channels ? a + 1 : a;
        if (kernel.run(block, a, b)) clip = true;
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
