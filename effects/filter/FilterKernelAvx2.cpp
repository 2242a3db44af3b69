// The wet path with 256-bit lanes: {channel A, channel B} of two consecutive
// frames per vector. Only this file is compiled with -mavx2 (never with
// fused multiply-add), and it is called only where the processor has AVX2.
#include <immintrin.h>

namespace {

struct Avx2Lanes {
    using Vector = __m256d;
    static constexpr int FRAMES = 2;
    static Vector load(const double* p) { return _mm256_load_pd(p); }
    static Vector loadWindow(const double* p) { return _mm256_loadu_pd(p); }
    static Vector mul(Vector a, Vector b) { return _mm256_mul_pd(a, b); }
    static Vector add(Vector a, Vector b) { return _mm256_add_pd(a, b); }
    static void store(double* p, Vector v) { _mm256_store_pd(p, v); }
};

}  // namespace

#include "FilterPairKernel.h"

namespace FilterWetBlock {

bool runAvx2(const Block<float>& block) {
    return runForm<Avx2Lanes>(block);
}

bool runAvx2(const Block<double>& block) {
    return runForm<Avx2Lanes>(block);
}

}  // namespace FilterWetBlock
