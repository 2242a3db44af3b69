// SPDX-License-Identifier: ISC
// Our VST3 host against a plug-in we did not write (Debian's zam-plugins,
// built with DPF): loading, class listing, parameters, processing and state
// through our declarations work with an independent implementation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <vector>

#include "Vst3Instance.h"

using namespace vodrin::vst3host;

namespace {

const char* const THIRD_PARTY = "/usr/lib/vst3/ZamCompX2.vst3";

bool present() {
    struct stat st {};
    return stat(THIRD_PARTY, &st) == 0;
}

TEST(Vst3HostThirdParty, ListsAnAudioModuleClass) {
    if (!present()) GTEST_SKIP() << THIRD_PARTY << " is not installed";
    auto module = Vst3Module::open(THIRD_PARTY);
    ASSERT_NE(nullptr, module->findClass("Audio Module Class"));
}

TEST(Vst3HostThirdParty, ProcessesStereoAndKeepsItsState) {
    if (!present()) GTEST_SKIP() << THIRD_PARTY << " is not installed";
    auto module = Vst3Module::open(THIRD_PARTY);
    Vst3Instance instance(module);
    ASSERT_EQ(2, instance.inputChannels());
    ASSERT_FALSE(instance.parameters().empty());
    ASSERT_TRUE(instance.prepare(48000.0, 256, vst3::kSample32));
    std::vector<float> l(256, 0.25f), r(256, -0.25f), ol(256, 7.f), orr(256, 7.f);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    ASSERT_EQ(vst3::kResultOk, instance.process(in, out, 256));
    EXPECT_NE(7.f, ol[255]);
    instance.release();
    std::vector<uint8_t> state = instance.componentState();
    EXPECT_EQ(vst3::kResultOk, instance.restoreComponentState(state));
}

}  // namespace
