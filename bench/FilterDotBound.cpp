// The dot products of the wet path alone, with AVX2 lanes {A, B} x two
// frames and eight sums in flight, as the kernel computes them. Compiled with
// -mavx2; called only where the processor has it. Nothing from the standard
// library here, so no shared inline code is built for AVX2.
#include <immintrin.h>

#include <cstdint>

namespace FilterBounds {

namespace {

constexpr int32_t FRAMES = 2048;
constexpr int32_t TAPS = 33;

template <int32_t L>
__attribute__((noinline)) void dots(const double* window, const double* taps, double* out) {
    constexpr int32_t GROUPS = 8 / L;
    for (int32_t first = 0; first < FRAMES; first += 2 * GROUPS) {
        const double* h = window + 2 * first;
        __m256d sums[GROUPS][L];
        for (int32_t p = 0; p < L; ++p) {
            const __m256d k = _mm256_load_pd(taps + (p * TAPS + 1) * 4);
            for (int32_t g = 0; g < GROUPS; ++g) sums[g][p] = _mm256_mul_pd(k, _mm256_loadu_pd(h + 4 * g + 2));
        }
#pragma GCC unroll 33
        for (int32_t j = 1; j < TAPS; ++j) {
            const int32_t tap = j < TAPS - 1 ? j + 1 : 0;
            for (int32_t p = 0; p < L; ++p) {
                const __m256d k = _mm256_load_pd(taps + (p * TAPS + tap) * 4);
                for (int32_t g = 0; g < GROUPS; ++g) {
                    sums[g][p] = _mm256_add_pd(sums[g][p], _mm256_mul_pd(k, _mm256_loadu_pd(h + 4 * g + 2 * tap)));
                }
            }
        }
        for (int32_t p = 0; p < L; ++p) {
            for (int32_t g = 0; g < GROUPS; ++g) _mm256_storeu_pd(out + 4 * g + p * 4 * GROUPS, sums[g][p]);
        }
        out += 4 * GROUPS * L;
    }
}

}  // namespace

void runDotsAvx2(int32_t factor, const double* window, const double* taps, double* out) {
    if (factor == 4) dots<4>(window, taps, out);
    if (factor == 2) dots<2>(window, taps, out);
    if (factor == 1) dots<1>(window, taps, out);
}

}  // namespace FilterBounds
