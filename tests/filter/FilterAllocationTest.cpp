// SPDX-License-Identifier: ISC
// The kernel allocates nothing: every global allocation of this test binary
// is counted, and processing must leave the count unchanged.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <ostream>

#include "FilterTestSupport.h"

namespace {
// Replaces the global new and delete operators so that each allocation through them raises one
// counter, then checks that filter calls leave it unchanged. The first test shows that the counter
// reacts at all, without which the zero differences in the others would mean nothing. Those others
// do their setup first, read the counter, run the calls and compare. Direct calls to malloc are
// not counted.
std::atomic<long> allocations{0};

// Kept out of line so that the compiler does not pair malloc with delete.
__attribute__((noinline)) void* countedAllocate(std::size_t size) {
    // Relaxed order is enough, since the counter guards no other data.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a usable pointer even for size 0.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

__attribute__((noinline)) void release(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    return countedAllocate(size);
}
void* operator new[](std::size_t size) {
    return countedAllocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
// The sized forms must be replaced too, so that memory from malloc goes back through free
// whichever form the compiler picks.
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

namespace {

TEST(FilterAllocation, CounterSeesAllocations) {
    const long before = allocations.load();
    std::vector<double>* v = new std::vector<double>(100);
    delete v;
    // One allocation for the vector object and one for its 100 elements; more are tolerated.
    EXPECT_GE(allocations.load() - before, 2);
}

struct PathRow {
    const char* name;
    float activeValue;
    float rate;
};

// Readable, stable test names in listings.
void PrintTo(const PathRow& r, std::ostream* os) {
    *os << r.name;
}

class FilterAllocationFree : public ::testing::TestWithParam<PathRow> {};

TEST_P(FilterAllocationFree, ProcessingAllocatesNothing) {
    FilterProbe filter(GetParam().rate, 512);
    filter.setAll(0.2f, 0.6f, 1.0f, GetParam().activeValue);
    const Signal signal = musicLikeSignal(2, 512, 9);
    std::vector<float> floats[2];
    std::vector<double> doubles[2];
    for (size_t c = 0; c < 2; ++c) {
        floats[c].assign(signal[c].begin(), signal[c].end());
        doubles[c] = signal[c];
    }
    float* floatPointers[2] = {floats[0].data(), floats[1].data()};
    double* doublePointers[2] = {doubles[0].data(), doubles[1].data()};
    // Set after the float copies were made, so it is only in the double input. Processing is in
    // place, so the first round is the one sure to meet it.
    doubles[0][100] = std::numeric_limits<double>::quiet_NaN();  // also the recovery path

    // The probe, signal and buffers all allocate, so they must exist before this reading.
    const long before = allocations.load();
    for (int round = 0; round < 8; ++round) {
        filter.processFloat(floatPointers, floatPointers, 512);
        filter.processDouble(doublePointers, doublePointers, 512);
        // A short block of 7 frames and an empty one must not allocate either.
        filter.processFloat(floatPointers, floatPointers, 7);
        filter.processDouble(doublePointers, doublePointers, 0);
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

// Each name becomes part of a test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Paths, FilterAllocationFree,
                         ::testing::Values(PathRow{"Wet44k", 1.0f, 44100},
                                           PathRow{"Wet96k", 1.0f, 96000},
                                           PathRow{"Wet192k", 1.0f, 192000},
                                           PathRow{"Dry", 0.0f, 44100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterAllocation, ParameterChangesAllocateNothing) {
    FilterProbe filter(44100.0f, 512);
    filter.setAll(0.1f, 0.1f, 0.0f, 1.0f);  // fills the gain table first
    const long before = allocations.load();
    // The remainders by 2, 3 and 5 meet in each combination within 30 rounds. At k = 25 the call
    // is setAll(0.5, 0.5, 1, 1) with bypass on.
    for (int k = 0; k < 50; ++k) {
        filter.setAll(k / 50.0f, 1.0f - k / 50.0f, static_cast<float>(k % 2),
                      static_cast<float>(k % 3 != 0));
        filter.setBypass(k % 5 == 0);
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
