// SPDX-License-Identifier: ISC
// The built filter through one format backend, as one parameterised suite: what
// it reports, blocks longer than prepared, state between two instances, the
// parameter texts, and values set before processing. A format's test binary
// joins by instantiating it with its backend:
//
//   INSTANTIATE_TEST_SUITE_P(Vst2, BuiltFilter,
//                            ::testing::Values(BuiltFilterBackend{"vst2", &builtVst2}),
//                            BuiltFilter::backendName);
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "FormatUnderTest.h"

namespace vodrin::formats {

struct BuiltFilterBackend {
    // The name the backend gives itself.
    const char* name;
    std::unique_ptr<FormatBackend> (*make)();
};

inline void PrintTo(const BuiltFilterBackend& backend, std::ostream* out) {
    *out << backend.name;
}

class BuiltFilter : public ::testing::TestWithParam<BuiltFilterBackend> {
public:
    static std::string backendName(const ::testing::TestParamInfo<BuiltFilterBackend>& info) {
        return info.param.name;
    }

protected:
    std::unique_ptr<FormatBackend> backend = GetParam().make();
};

}  // namespace vodrin::formats
