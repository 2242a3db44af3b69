// SPDX-License-Identifier: ISC
// A small in-place radix-2 FFT for measuring plug-in responses.
#pragma once

#include <complex>
#include <vector>

namespace vodrin::render {

bool isPowerOfTwo(size_t n);

// Forward transform X[k] = sum x[n] e^(-2 pi i k n / N), in place. N must be a
// power of two (1 included); throws std::invalid_argument otherwise.
void fft(std::vector<std::complex<double>>& data);

}  // namespace vodrin::render
