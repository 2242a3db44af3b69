// SPDX-License-Identifier: ISC
// The filter's VST3 process path on the audio thread: no heap call and no
// mutex lock, counted by vodrin-alloc-probe.so, which ctest preloads for this
// test, while blocks carry parameter changes that split them, the bypass
// switches, and processing stops and starts.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "AllocProbe.h"
#include "Vst3Instance.h"

using namespace vodrin::vst3host;
using namespace vst3;

namespace {

struct Probe {
    void (*mark)(int) = nullptr;
    void (*reset)() = nullptr;
    void (*read)(VodrinAllocCounts*) = nullptr;
    bool loaded() const { return mark != nullptr && reset != nullptr && read != nullptr; }
};

Probe findProbe() {
    Probe p;
    p.mark =
        reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "vodrinAllocProbeMarkAudioThread"));
    p.reset = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "vodrinAllocProbeReset"));
    p.read =
        reinterpret_cast<void (*)(VodrinAllocCounts*)>(dlsym(RTLD_DEFAULT, "vodrinAllocProbeRead"));
    return p;
}

uint64_t total(const VodrinAllocCounts& c) {
    return c.mallocs + c.callocs + c.reallocs + c.frees + c.mutexLocks;
}

class Vst3Realtime : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "the sanitizer owns malloc";
#endif
        probe = findProbe();
        ASSERT_TRUE(probe.loaded()) << "run with LD_PRELOAD=vodrin-alloc-probe.so (ctest does)";
    }
    Probe probe;
};

// The probe itself sees what it should: without this the other test proves nothing.
TEST_F(Vst3Realtime, TheProbeCountsAHeapCallOnAMarkedThread) {
    probe.reset();
    probe.mark(1);
    // Through volatile pointers, so that the compiler cannot drop the pair.
    void* (*volatile allocate)(size_t) = std::malloc;
    void (*volatile release)(void*) = std::free;
    release(allocate(64));
    probe.mark(0);
    VodrinAllocCounts counts{};
    probe.read(&counts);
    EXPECT_GT(total(counts), 0u);
}

template <typename Sample>
void runBlocks(Vst3Instance& filter, const Probe& probe, VodrinAllocCounts& counts) {
    constexpr int BLOCK = 512;
    std::vector<Sample> l(BLOCK, Sample(0.25)), r(BLOCK, Sample(-0.25));
    Sample* io[2] = {l.data(), r.data()};
    std::vector<ParameterInfo> parameters = filter.parameters();
    // Changes made before the audio thread runs: every parameter, several points each.
    ParameterChanges changes;
    for (const ParameterInfo& p : parameters)
        for (int point = 0; point < 4; ++point)
            changes.add(p.id, point * 100 + static_cast<int>(p.id % 7), (point % 2) ? 0.9 : 0.1);

    probe.reset();
    probe.mark(1);
    for (int block = 0; block < 200; ++block) {
        if constexpr (sizeof(Sample) == sizeof(float))
            filter.process(io, io, BLOCK, block % 3 == 0 ? &changes : nullptr);
        else
            filter.processDouble(io, io, BLOCK, block % 3 == 0 ? &changes : nullptr);
        if (block == 100) {
            filter.processor()->setProcessing(0);
            filter.processor()->setProcessing(1);
        }
    }
    probe.mark(0);
    probe.read(&counts);
}

TEST_F(Vst3Realtime, ProcessingFloatCallsNoHeapAndTakesNoLock) {
    Vst3Instance filter(Vst3Module::open(VODRIN_FILTER_VST3));
    ASSERT_TRUE(filter.prepare(48000.0, 512, kSample32));
    VodrinAllocCounts counts{};
    runBlocks<float>(filter, probe, counts);
    EXPECT_EQ(0u, counts.mallocs + counts.callocs + counts.reallocs + counts.frees);
    EXPECT_EQ(0u, counts.mutexLocks);
}

TEST_F(Vst3Realtime, ProcessingDoubleCallsNoHeapAndTakesNoLock) {
    Vst3Instance filter(Vst3Module::open(VODRIN_FILTER_VST3));
    ASSERT_TRUE(filter.prepare(96000.0, 512, kSample64));
    VodrinAllocCounts counts{};
    runBlocks<double>(filter, probe, counts);
    EXPECT_EQ(0u, counts.mallocs + counts.callocs + counts.reallocs + counts.frees);
    EXPECT_EQ(0u, counts.mutexLocks);
}

}  // namespace
