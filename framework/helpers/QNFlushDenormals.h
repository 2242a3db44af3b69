// SPDX-License-Identifier: ISC
// Scoped flush-to-zero for the audio thread.
//
// Recursive filter memories decay towards subnormal magnitudes once the input
// falls silent. Arithmetic on subnormals is many times slower on x86, and
// subnormal output samples slow down every plug-in after us. This is the
// filter's only denormal protection: it acts on every operation alike, so the
// output does not depend on where blocks begin or end. While an instance is alive, the SSE control
// register makes results below the normal range zero (FTZ) and reads
// subnormal inputs as zero (DAZ); the caller's mode is restored on exit.
// Only values below about 1.2e-38 (float) or 2.2e-308 (double) are affected,
// so every ordinary result stays bit for bit the same.
#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace QNHelpers {

class ScopedFlushDenormals {
public:
#if defined(__SSE__) || defined(__x86_64__)
    ScopedFlushDenormals() : saved(_mm_getcsr()) {
        _mm_setcsr(saved | FLUSH_TO_ZERO | DENORMALS_ARE_ZERO);
    }
    ~ScopedFlushDenormals() {
        _mm_setcsr(saved);
    }

private:
    static constexpr unsigned int FLUSH_TO_ZERO = 0x8000;
    static constexpr unsigned int DENORMALS_ARE_ZERO = 0x0040;
    unsigned int saved;
#else
    ScopedFlushDenormals() = default;
#endif

public:
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;
};

}  // namespace QNHelpers
