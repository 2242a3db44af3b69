// SPDX-License-Identifier: ISC
// The wet path with 128-bit lanes: {channel A, channel B} of one frame per
// vector. SSE2 is part of every x86-64 processor, so this form always runs.
#include <emmintrin.h>

#include <cstdint>

namespace {

struct Sse2Lanes {
    using Vector = __m128d;
    static constexpr int32_t FRAMES = 1;
    // Independent sums in flight (enough to hide the add latency), and
    // phases of the chain per step.
    static constexpr int32_t sums(int32_t) { return 8; }
    static constexpr int32_t phasesPerStep(int32_t) { return 1; }
    static Vector load(const double* p) { return _mm_load_pd(p); }
    static Vector loadWindow(const double* p) { return _mm_load_pd(p); }
    static Vector mul(Vector a, Vector b) { return _mm_mul_pd(a, b); }
    static Vector add(Vector a, Vector b) { return _mm_add_pd(a, b); }
    static void store(double* p, Vector v) { _mm_store_pd(p, v); }
};

}  // namespace

#include "FilterPairKernel.h"

namespace FilterWetBlock {

bool runSse2(const Block<float>& block) {
    return runForm<Sse2Lanes>(block);
}

bool runSse2(const Block<double>& block) {
    return runForm<Sse2Lanes>(block);
}

}  // namespace FilterWetBlock
