// SPDX-License-Identifier: ISC
// One format's build against the LV2 bundle, as one parameterised suite: the
// same settings give the same audio sample for sample, and the state of either
// restores in the other byte for byte (garbage included: both give the same
// answer). A format's cross test binary joins by instantiating it:
//
//   INSTANTIATE_TEST_SUITE_P(Vst2, CrossFormat,
//                            ::testing::Values(CrossFormatBackend{"vst2", &builtVst2}),
//                            CrossFormat::backendName);
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "FormatUnderTest.h"

namespace vodrin::formats {

struct CrossFormatBackend {
    const char* name;
    std::unique_ptr<FormatBackend> (*make)();
};

inline void PrintTo(const CrossFormatBackend& backend, std::ostream* out) {
    *out << backend.name;
}

class CrossFormat : public ::testing::TestWithParam<CrossFormatBackend> {
public:
    static std::string backendName(const ::testing::TestParamInfo<CrossFormatBackend>& info) {
        return info.param.name;
    }

protected:
    // The format under test, and the LV2 bundle it is held against.
    std::unique_ptr<FormatBackend> format = GetParam().make();
    std::unique_ptr<FormatBackend> lv2;

    CrossFormat();
};

}  // namespace vodrin::formats
