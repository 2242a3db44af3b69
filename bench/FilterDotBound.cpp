// SPDX-License-Identifier: ISC
// The dot products of the wet path alone: the AVX2 form's own code for
// them, tile after tile, without the serial chain. Compiled with -mavx2 and
// called only where the processor has it; nothing from the standard library
// here, so no shared inline code is built for AVX2.
#include <cstdint>

#include "FilterAvx2Lanes.h"
#include "FilterPairKernel.h"

namespace FilterBounds {

namespace {

template <int32_t L>
void dots(int32_t frames, const double* window, const double* taps, double* rows) {
    using Tiles = Tiling<Avx2Lanes, L>;
    Avx2Lanes::Vector sums[Tiles::GROUPS][L];
    for (int32_t first = 0; first < frames; first += Tiles::TILE) {
        sumTaps<Avx2Lanes, L, 0, TAPS>(window + 2 * first, taps, sums);
        storeSums<Avx2Lanes, L>(rows + ((first / Tiles::TILE) & 1) * L * Tiles::ROW, sums);
    }
}

}  // namespace

void runDotsAvx2(int32_t factor, int32_t frames, const double* window, const double* taps,
                 double* rows) {
    if (factor == 4) dots<4>(frames, window, taps, rows);
    if (factor == 2) dots<2>(frames, window, taps, rows);
    if (factor == 1) dots<1>(frames, window, taps, rows);
}

}  // namespace FilterBounds
