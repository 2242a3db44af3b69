// SPDX-License-Identifier: ISC
// The plug-in binary driven through its descriptor by a host of ours, for what
// lilv-based hosts differ in: announced block sizes or none, runs longer than
// announced, mono hosts, runs before activation, nonsense port values and
// rates, a state restored while the ports keep their values.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "FilterHostUnits.h"
#include "LV2UridMap.h"
#include "Lv2TestSupport.h"

namespace {

// Port indices: the four parameters, the latency, in_l, in_r, out_l, out_r.
constexpr uint32_t EQ_GAIN = 0;
constexpr uint32_t LATENCY = 4;
constexpr uint32_t IN_L = 5, IN_R = 6, OUT_L = 7, OUT_R = 8;
// Outputs start out as NaN, so a sample the plug-in never wrote is told apart from silence.
const float SENTINEL = std::numeric_limits<float>::quiet_NaN();

// Repeatable noise: the same seed gives the same samples. The upper 24 bits of the state fit a
// float exactly and map to -0.5 up to just below 0.5; a shifted value of 8388608, for instance,
// becomes 0.
std::vector<float> noise(int frames, uint32_t seed) {
    std::vector<float> v(static_cast<size_t>(frames));
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

// Compares bytes, not values: 0.0 and -0.0 differ here, while a NaN equals the same NaN. The size
// check comes first so that memcmp stays inside both vectors.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Owns the loaded library. The descriptor points into it, so an Instance must be gone before its
// Module is; the fixture holds the Module and the tests keep their instances local, which gives
// that order.
class Module {
public:
    Module() {
        // RTLD_NOW resolves the symbols while loading, so an unresolved function makes dlopen fail
        // here instead of failing in the middle of a test.
        library = dlopen((lv2test::bundle() + "/vodrin-filter.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return;
        auto entry =
            reinterpret_cast<const LV2_Descriptor* (*)(uint32_t)>(dlsym(library, "lv2_descriptor"));
        // Index 0 is the first plug-in in the library. If loading or the lookup failed, the
        // descriptor stays null and SetUp stops the test.
        if (entry != nullptr) descriptor = entry(0);
    }
    ~Module() {
        if (library != nullptr) dlclose(library);
    }
    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
};

// One instance with its control ports; audio is connected per test.
class Instance {
public:
    // The plug-in is handed addresses of members (block, options, features, controls, latency), so
    // an Instance must stay where it was built. An announcedBlock of 0 or a false withMap leaves
    // out the matching features.
    Instance(const LV2_Descriptor* d, double rate, int announcedBlock, bool withMap = true)
        : descriptor(d) {
        block = announcedBlock;
        options[0] = {
            LV2_OPTIONS_INSTANCE,   0,     map.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t),
            map.map(LV2_ATOM__Int), &block};
        // An entry with key 0 and a null value ends the options array.
        options[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
        mapFeature = {LV2_URID__map, map.feature()};
        optionsFeature = {LV2_OPTIONS__options, options};
        std::vector<const LV2_Feature*> features;
        if (withMap) features.push_back(&mapFeature);
        // Options name their keys and types by URID, so they mean nothing to a plug-in without the
        // map and are only offered along with it.
        if (withMap && announcedBlock > 0) features.push_back(&optionsFeature);
        features.push_back(nullptr);
        handle = d->instantiate(d, rate, lv2test::bundle().c_str(), features.data());
        // A refused instance connects no ports, and the destructor then has nothing to clean up.
        // Tests of refusal look at the handle.
        if (handle == nullptr) return;
        controls[0] = 0.0f;    // flat, in dB
        controls[1] = 230.0f;  // Hz
        controls[2] = 0.0f;
        controls[3] = 1.0f;
        // Ports are bound by address: a test that writes controls[EQ_GAIN] later changes what the
        // next run reads, without connecting again.
        for (uint32_t p = 0; p < 4; ++p) d->connect_port(handle, p, &controls[p]);
        d->connect_port(handle, LATENCY, &latency);
    }
    ~Instance() {
        if (handle == nullptr) return;
        // LV2 wants deactivate only after activate, and cleanup last, so a test that never
        // activated goes straight to cleanup.
        if (active) descriptor->deactivate(handle);
        descriptor->cleanup(handle);
    }
    void activate() {
        descriptor->activate(handle);
        active = true;
    }
    // run takes no buffers, so moving on through a signal means connecting the audio ports again
    // before the next run.
    void connect(uint32_t port, float* data) { descriptor->connect_port(handle, port, data); }
    void run(uint32_t frames) { descriptor->run(handle, frames); }
    const LV2_State_Interface* state() {
        return static_cast<const LV2_State_Interface*>(
            descriptor->extension_data(LV2_STATE__interface));
    }

    const LV2_Descriptor* descriptor;
    LV2_Handle handle = nullptr;
    // The restore test asks this same map for its chunk type, so that both sides mean the same
    // URID.
    LV2UridMap map;
    int32_t block = 0;
    LV2_Options_Option options[2];
    LV2_Feature mapFeature{}, optionsFeature{};
    float controls[4] = {};
    // Starts at a value that is no latency, so a plug-in that leaves the port alone is noticed.
    float latency = -1.0f;
    bool active = false;
};

class Lv2Adapter : public ::testing::Test {
protected:
    // The assertion ends a test before it would go through a null descriptor. The message is the
    // loader's own.
    void SetUp() override { ASSERT_NE(module.descriptor, nullptr) << dlerror(); }

    // Left and right output of a stereo instance over the input, run in pieces.
    std::vector<std::vector<float>> stereo(int announcedBlock, int piece, float gainDb = 3.0f) {
        // A fresh instance for each call: filter memory starts out the same, so two calls differ
        // only in announced size, run length and gain.
        Instance plugin(module.descriptor, 48000.0, announcedBlock);
        plugin.controls[EQ_GAIN] = gainDb;
        plugin.activate();
        std::vector<float> l = left, r = right;
        std::vector<float> outL(l.size(), SENTINEL), outR(r.size(), SENTINEL);
        // The last piece may be shorter: 9000 frames in pieces of 64 are 140 full runs and one of
        // 40.
        for (size_t done = 0; done < l.size(); done += static_cast<size_t>(piece)) {
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(piece, l.size() - done));
            plugin.connect(IN_L, l.data() + done);
            plugin.connect(IN_R, r.data() + done);
            plugin.connect(OUT_L, outL.data() + done);
            plugin.connect(OUT_R, outR.data() + done);
            plugin.run(n);
        }
        return {outL, outR};
    }

    Module module;
    // Different seeds for the two channels, so swapped or duplicated channels would not pass as
    // equal.
    std::vector<float> left = noise(9000, 1);
    std::vector<float> right = noise(9000, 2);
};

struct RunCase {
    const char* name;
    int announcedBlock;  // 0: the host announces none
    int piece;
};

class Lv2AdapterRuns : public Lv2Adapter, public ::testing::WithParamInterface<RunCase> {};

// Every output sample is written and equals the run in small pieces, whether
// or not the host announced a block size and however long its runs are.
TEST_P(Lv2AdapterRuns, AnyRunLengthGivesTheSameAudioInFull) {
    const auto reference = stereo(64, 64);
    const auto runs = stereo(GetParam().announcedBlock, GetParam().piece);
    EXPECT_TRUE(sameBits(runs[0], reference[0]) && sameBits(runs[1], reference[1]));
}

// The cases put runs above the announced size, single frames and the whole signal at once against
// the 64-frame reference.
const RunCase RUNS[] = {
    {"announced64_runs1000", 64, 1000}, {"announced64_runsAll", 64, 9000}, {"none_runs1", 0, 1},
    {"none_runsAll", 0, 9000},          {"announced1_runs777", 1, 777},
};

INSTANTIATE_TEST_SUITE_P(Runs, Lv2AdapterRuns, ::testing::ValuesIn(RUNS),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, which the table's names keep to.
                             return std::string(info.param.name);
                         });

// Past the most frames the core takes in one call (2^20), a run is still
// processed whole.
TEST_F(Lv2Adapter, ARunOfMoreThanAMillionFramesIsProcessedWhole) {
    // 1048576 + 1000 frames, replacing the fixture's 9000. The reference takes them as 256 runs of
    // 4096 and one of 1000.
    left = noise((1 << 20) + 1000, 3);
    right = noise((1 << 20) + 1000, 4);
    const auto reference = stereo(4096, 4096);
    const auto whole = stereo(4096, static_cast<int>(left.size()));
    EXPECT_TRUE(sameBits(whole[0], reference[0]) && sameBits(whole[1], reference[1]));
}

// in_r and out_r are never connected. The left channel must come out as in a stereo run with the
// same gain, which also means that the right channel has no influence on it.
TEST_F(Lv2Adapter, AMonoHostConnectingTheFirstPortsGetsTheLeftChannelsAudio) {
    const auto reference = stereo(512, 512);
    Instance plugin(module.descriptor, 48000.0, 512);
    plugin.controls[EQ_GAIN] = 3.0f;
    plugin.activate();
    std::vector<float> in = left, out(in.size(), SENTINEL);
    for (size_t done = 0; done < in.size(); done += 512) {
        plugin.connect(IN_L, in.data() + done);
        plugin.connect(OUT_L, out.data() + done);
        plugin.run(static_cast<uint32_t>(std::min<size_t>(512, in.size() - done)));
    }
    EXPECT_TRUE(sameBits(out, reference[0]));
}

TEST_F(Lv2Adapter, AMonoSourceOnAStereoOutputFillsBothOutputs) {
    Instance plugin(module.descriptor, 48000.0, 4096);
    plugin.activate();
    std::vector<float> in = left, outL(in.size(), SENTINEL), outR(in.size(), SENTINEL);
    plugin.connect(IN_L, in.data());
    plugin.connect(OUT_L, outL.data());
    plugin.connect(OUT_R, outR.data());
    plugin.run(static_cast<uint32_t>(in.size()));
    // Two outputs left unwritten would hold the same NaN and compare equal, so the last sample is
    // checked as well.
    EXPECT_TRUE(sameBits(outL, outR) && !std::isnan(outL.back()));
}

// Each output shares its input's memory, so a sample written before its input was read would
// change the result. The run is also longer than the announced 1024 frames.
TEST_F(Lv2Adapter, InPlaceBuffersGiveTheSameAudio) {
    const auto reference = stereo(1024, 1024);
    Instance plugin(module.descriptor, 48000.0, 1024);
    plugin.controls[EQ_GAIN] = 3.0f;
    plugin.activate();
    std::vector<float> l = left, r = right;
    plugin.connect(IN_L, l.data());
    plugin.connect(IN_R, r.data());
    plugin.connect(OUT_L, l.data());
    plugin.connect(OUT_R, r.data());
    plugin.run(static_cast<uint32_t>(l.size()));
    EXPECT_TRUE(sameBits(l, reference[0]) && sameBits(r, reference[1]));
}

// A host that runs before activating breaks the rules; its buffers still get
// every sample written, never left as they were.
TEST_F(Lv2Adapter, ARunBeforeActivationStillWritesEveryOutputSample) {
    Instance plugin(module.descriptor, 48000.0, 512);
    std::vector<float> in = left, outL(512, SENTINEL), outR(512, SENTINEL);
    plugin.connect(IN_L, in.data());
    plugin.connect(IN_R, in.data());
    plugin.connect(OUT_L, outL.data());
    plugin.connect(OUT_R, outR.data());
    plugin.run(512);
    // Only asks that the samples were written; what they hold is left open.
    EXPECT_TRUE(std::none_of(outL.begin(), outL.end(), [](float v) { return std::isnan(v); }) &&
                std::none_of(outR.begin(), outR.end(), [](float v) { return std::isnan(v); }));
}

TEST_F(Lv2Adapter, TheLatencyPortReadsSixteenAfterARun) {
    Instance plugin(module.descriptor, 44100.0, 512);
    plugin.activate();
    // No audio port is connected, which a run of zero frames allows. The latency must be reported
    // all the same.
    plugin.run(0);
    EXPECT_EQ(plugin.latency, 16.0f);
}

// A port that holds no number leaves the parameter where the last number put it.
TEST_F(Lv2Adapter, ANonFinitePortValueKeepsTheParameter) {
    const auto reference = stereo(512, 512, 3.0f);
    Instance plugin(module.descriptor, 48000.0, 512);
    plugin.controls[EQ_GAIN] = 3.0f;
    plugin.activate();
    std::vector<float> l = left, r = right, outL(l.size()), outR(r.size());
    const float nonsense[] = {SENTINEL, INFINITY, -INFINITY};
    for (size_t done = 0, k = 0; done < l.size(); done += 512, ++k) {
        // The first run takes 3 dB from the port. Later runs see infinity at k = 1, minus infinity
        // at k = 2 and NaN at k = 3, then the same again, and the audio must stay that of a steady
        // 3 dB.
        if (k > 0) plugin.controls[EQ_GAIN] = nonsense[k % 3];
        plugin.connect(IN_L, l.data() + done);
        plugin.connect(IN_R, r.data() + done);
        plugin.connect(OUT_L, outL.data() + done);
        plugin.connect(OUT_R, outR.data() + done);
        plugin.run(static_cast<uint32_t>(std::min<size_t>(512, l.size() - done)));
    }
    EXPECT_TRUE(sameBits(outL, reference[0]) && sameBits(outR, reference[1]));
}

TEST_F(Lv2Adapter, RatesThatAreNoPositiveNumberAreRefused) {
    // 1e300 is a finite double but far beyond the largest float, about 3.4e38, and is refused like
    // the others.
    const double rates[] = {0.0, -44100.0, std::nan(""), INFINITY, 1e300};
    for (double rate : rates) {
        SCOPED_TRACE(rate);
        Instance plugin(module.descriptor, rate, 512);
        EXPECT_EQ(plugin.handle, nullptr);
    }
}

// Reports success, so the error the test expects can only come from the plug-in itself.
LV2_State_Status storeNothing(LV2_State_Handle, uint32_t, const void*, size_t, uint32_t, uint32_t) {
    return LV2_STATE_SUCCESS;
}

TEST_F(Lv2Adapter, StateWithoutAUridMapAnswersThatTheFeatureIsMissing) {
    Instance plugin(module.descriptor, 44100.0, 0, false);
    ASSERT_NE(plugin.handle, nullptr);
    ASSERT_NE(plugin.state(), nullptr);
    EXPECT_EQ(plugin.state()->save(plugin.handle, storeNothing, nullptr, 0, nullptr),
              LV2_STATE_ERR_NO_FEATURE);
}

// A state restored while the ports keep the values they had: the state's
// settings are what plays, until the host moves a port.
struct OneChunk {
    // Filled in once the instance exists, because the URID has to come from that instance's map.
    LV2UridMap* map;
    std::vector<uint8_t> bytes;
};

// Answers any key with the one chunk. The returned pointer refers to the chunk's own bytes, so the
// OneChunk must outlive the restore call.
const void* retrieveChunk(LV2_State_Handle handle, uint32_t, size_t* size, uint32_t* type,
                          uint32_t* flags) {
    auto* chunk = static_cast<OneChunk*>(handle);
    *size = chunk->bytes.size();
    *type = chunk->map->map(LV2_ATOM__Chunk);
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return chunk->bytes.data();
}

TEST_F(Lv2Adapter, ARestoredStatePlaysWhileThePortsKeepTheirValues) {
    // The effect's chunk with "EQ Gain" at 0 (the lows lifted fully).
    OneChunk chunk{nullptr,
                   {0x50, 0x6D, 0x74, 0x72, 0,    0,    0, 0, 0,    0,    0,    0x38, 0, 0, 0, 4,
                    0,    0,    0,    1,    0,    0,    0, 0, 0x45, 0x51, 0x47, 0x61, 0, 0, 0, 0,
                    0x45, 0x51, 0x46, 0x72, 0x3F, 0,    0, 0, 0x45, 0x51, 0x31, 0x30, 0, 0, 0, 0,
                    0x41, 0x63, 0x74, 0x76, 0x3F, 0x80, 0, 0}};
    // The state holds a normalised gain, the port takes dB. Converting 0 gives the port value that
    // should sound the same as the restored state.
    const float lowest = static_cast<float>(FilterHostUnits::gainToHost(0.0f));
    const auto reference = stereo(512, 512, lowest);
    Instance plugin(module.descriptor, 48000.0, 512);
    chunk.map = &plugin.map;
    // Deliberately different from the state's gain: if the next run took the unchanged port value
    // again, the output would be flat and not match the reference.
    plugin.controls[EQ_GAIN] = 0.0f;
    plugin.activate();
    std::vector<float> l = left, r = right, outL(l.size()), outR(r.size());
    plugin.connect(IN_L, l.data());
    plugin.connect(IN_R, r.data());
    plugin.connect(OUT_L, outL.data());
    plugin.connect(OUT_R, outR.data());
    plugin.run(0);  // the ports taken once, as a running host does
    // Must follow the empty run, which let the plug-in see the port values. Only then can it tell
    // an unchanged port from one the host has moved.
    ASSERT_EQ(plugin.state()->restore(plugin.handle, retrieveChunk, &chunk, 0, nullptr),
              LV2_STATE_SUCCESS);
    plugin.run(static_cast<uint32_t>(l.size()));
    EXPECT_TRUE(sameBits(outL, reference[0]) && sameBits(outR, reference[1]));
}

}  // namespace
