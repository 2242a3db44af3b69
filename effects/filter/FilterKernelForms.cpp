// SPDX-License-Identifier: ISC
// Which vectorised form of the wet path this processor runs.
#include "FilterWetBlock.h"

namespace FilterWetBlock {

bool formRuns(Form form) {
    switch (form) {
    case Form::PLAIN:
    case Form::SSE2:
        return true;
    case Form::AVX2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }
    return false;
}

Form fastestForm() {
    return formRuns(Form::AVX2) ? Form::AVX2 : Form::SSE2;
}

}  // namespace FilterWetBlock
