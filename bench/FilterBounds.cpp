// SPDX-License-Identifier: ISC
#include "FilterBounds.h"

#include <emmintrin.h>

#include <chrono>
#include <vector>

#include "FilterWetBlock.h"

namespace FilterBounds {

// Both bounds use one timing helper, which repeats a pass over FRAMES stereo frames and keeps the
// shortest. The chain bound runs the recursive arithmetic here in SSE2, while the dot-product
// bound hands its buffers to runDotsAvx2 once the processor is known to have AVX2. All buffers are
// filled before timing starts, so their set-up is not measured.
void runDotsAvx2(int32_t factor, int32_t frames, const double* window, const double* taps,
                 double* rows);

namespace {

constexpr int32_t FRAMES = 2048;
constexpr int32_t RUNS = 200;

// The fastest of several runs: the bound, not the average disturbed by others.
template <class F>
double fastestNanosecondsPerFrame(F&& run) {
    // Larger than any real run, so the first run always replaces it.
    double best = 1e30;
    for (int32_t r = 0; r < RUNS; ++r) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
        if (ns < best) best = ns;
    }
    // A best run of 4096 ns gives 4096 / 2048 = 2 ns per frame.
    return best / FRAMES;
}

}  // namespace

double chainNanoseconds(int32_t factor) {
    std::vector<double> x(2 * FRAMES, 0.25);
    // Room for four phases per frame, so factor must not exceed 4.
    std::vector<double> y(2 * FRAMES * 4, 0.125);
    std::vector<double> out(2 * FRAMES);
    const __m128d smoothing = _mm_set1_pd(0.91);
    const __m128d b0 = _mm_set1_pd(-0.95);
    const __m128d b1 = _mm_set1_pd(1.0);
    const __m128d a1 = _mm_set1_pd(-0.95);
    const __m128d gain = _mm_set1_pd(0.5);
    __m128d pre = _mm_setzero_pd();
    __m128d section = _mm_setzero_pd();
    return fastestNanosecondsPerFrame([&] {
        for (int32_t f = 0; f < FRAMES; ++f) {
            pre = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(&x[2 * f]), pre), smoothing), pre);
            __m128d wet = pre;
            for (int32_t p = 0; p < factor; ++p) {
                const __m128d v = _mm_loadu_pd(&y[2 * (f * factor + p)]);
                const __m128d allPass = _mm_add_pd(_mm_mul_pd(v, b0), section);
                section = _mm_sub_pd(_mm_mul_pd(v, b1), _mm_mul_pd(allPass, a1));
                if (p == 0) wet = _mm_sub_pd(v, _mm_mul_pd(allPass, gain));
            }
            _mm_storeu_pd(&out[2 * f], _mm_add_pd(wet, pre));
        }
        // Makes the compiler treat out as read, so the stores and the chain feeding them cannot be
        // dropped.
        asm volatile("" : : "r"(out.data()) : "memory");
    });
}

double dotNanoseconds(int32_t factor) {
    // Must come before the call, which would execute AVX2 instructions.
    if (!FilterWetBlock::formRuns(FilterWetBlock::Form::AVX2)) return 0.0;
    std::vector<double> window(2 * (FRAMES + 64), 0.01);
    alignas(32) static double taps[4 * 33 * 4];
    alignas(32) static double rows[2 * 64];
    for (double& t : taps) t = 0.03;
    return fastestNanosecondsPerFrame(
        [&] { runDotsAvx2(factor, FRAMES, window.data(), taps, rows); });
}

}  // namespace FilterBounds
