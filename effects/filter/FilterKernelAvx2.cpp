// SPDX-License-Identifier: ISC
// The wet path with 256-bit lanes: {channel A, channel B} of two consecutive
// frames per vector. Only this file is compiled with -mavx2 (never with
// fused multiply-add), and it is called only where the processor has AVX2.
#include "FilterAvx2Lanes.h"
#include "FilterPairKernel.h"

namespace FilterWetBlock {

bool runAvx2(const Block<float>& block) {
    return runForm<Avx2Lanes>(block);
}

bool runAvx2(const Block<double>& block) {
    return runForm<Avx2Lanes>(block);
}

}  // namespace FilterWetBlock
