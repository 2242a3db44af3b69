// SPDX-License-Identifier: ISC
// The format-independent checks, as one parameterised GoogleTest suite. A
// backend joins by instantiating it in its own test source:
//
//   INSTANTIATE_TEST_SUITE_P(Lv2, FormatChecks, ::testing::Values(&makeLv2Backend),
//                            FormatChecks::backendName);
//
// The checks use only FormatInstance, so they hold for every format the same way.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FormatUnderTest.h"

namespace vodrin::formats {

using BackendMaker = std::unique_ptr<FormatBackend> (*)();

class FormatChecks : public ::testing::TestWithParam<BackendMaker> {
public:
    static std::string backendName(const ::testing::TestParamInfo<BackendMaker>& info);

protected:
    void SetUp() override;
    std::unique_ptr<FormatInstance> fresh();
    std::unique_ptr<FormatBackend> backend;
};

}  // namespace vodrin::formats
