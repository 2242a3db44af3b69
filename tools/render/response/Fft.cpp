// SPDX-License-Identifier: ISC
#include "Fft.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace vodrin::render {

bool isPowerOfTwo(size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

namespace {

// Puts x[n] at the bit-reversed index of n, so the butterflies work in place.
void bitReverse(std::vector<std::complex<double>>& data) {
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
}

}  // namespace

void fft(std::vector<std::complex<double>>& data) {
    const size_t n = data.size();
    if (!isPowerOfTwo(n))
        throw std::invalid_argument("FFT size " + std::to_string(n) + " is not a power of two");
    bitReverse(data);
    const double pi = std::acos(-1.0);
    for (size_t span = 2; span <= n; span <<= 1) {
        const size_t half = span / 2;
        // Twiddles from the angle directly, not by repeated multiplication, so
        // rounding does not build up over large sizes.
        for (size_t k = 0; k < half; ++k) {
            const double angle = -2.0 * pi * static_cast<double>(k) / static_cast<double>(span);
            const std::complex<double> twiddle(std::cos(angle), std::sin(angle));
            for (size_t start = 0; start < n; start += span) {
                const std::complex<double> odd = data[start + k + half] * twiddle;
                const std::complex<double> even = data[start + k];
                data[start + k] = even + odd;
                data[start + k + half] = even - odd;
            }
        }
    }
}

}  // namespace vodrin::render
