// SPDX-License-Identifier: ISC
// The dot-product lanes of the AVX2 form: {channel A, channel B} of two
// consecutive frames per 256-bit vector. Include only from files compiled
// with -mavx2 (and never with fused multiply-add).
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace {

struct Avx2Lanes {
    using Vector = __m256d;
    static constexpr int32_t FRAMES = 2;
    // Independent sums in flight (enough to hide the add latency without
    // running out of registers), and phases of the chain per step, as
    // measured best per oversampling factor.
    static constexpr int32_t sums(int32_t factor) { return factor == 1 ? 4 : 8; }
    static constexpr int32_t phasesPerStep(int32_t factor) { return factor == 2 ? 2 : 1; }
    static Vector load(const double* p) { return _mm256_load_pd(p); }
    static Vector loadWindow(const double* p) { return _mm256_loadu_pd(p); }
    static Vector mul(Vector a, Vector b) { return _mm256_mul_pd(a, b); }
    static Vector add(Vector a, Vector b) { return _mm256_add_pd(a, b); }
    static void store(double* p, Vector v) { _mm256_store_pd(p, v); }
};

}  // namespace
