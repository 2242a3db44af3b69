// SPDX-License-Identifier: ISC
// The filter's VST3 bundle against its VST 2.4 module: the same settings and
// the same block partition give the same samples, bit for bit, in float and
// double; the state is the same chunk byte for byte, and moves both ways;
// garbage meets the same answer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PluginInstance.h"
#include "Vst3Backend.h"

using namespace vodrin;

namespace {

using Setting = std::pair<int, float>;  // effect index, normalised value

// Loads the same filter as a VST 2.4 module and as a VST3 bundle and holds the two against each
// other. The render tests send identical noise through both in identical blocks and compare the
// bits of the output. The state tests save in one format and restore in the other, with chunkOf
// cutting off the bypass trailer that only the VST3 state carries. Damaged states must meet the
// same answer in both. The bypass, automation and stream tests reach below the common interface to
// the VST3 instance, to pass their own change lists and streams.
struct RenderCase {
    const char* name;
    double rate;
    std::vector<Setting> settings;
};

// Must equal the sum of PARTITION, as the render loops advance by its lengths without checking for
// the end: 1 + 63 + 64 + 500 and so on to 983 makes 6000. A larger sum would run past the buffers,
// a smaller one leave a tail unrendered.
constexpr int FRAMES = 6000;
// The block size announced in prepare, so no length in PARTITION may exceed it.
constexpr int MAX_BLOCK = 1024;
// Every length from 1 to the announced block size, and a few odd ones.
const std::vector<int> PARTITION = {1, 63, 64, 500, 1024, 17, 1024, 999, 300, 1, 1024, 983};

template <typename Sample>
std::vector<std::vector<Sample>> noise() {
    std::vector<std::vector<Sample>> in(2, std::vector<Sample>(FRAMES));
    // The fixed seed gives each call the same noise, so both formats get the same input without
    // sharing a buffer. The state runs on from the first channel into the second, so the channels
    // differ and a swap would be noticed.
    uint32_t state = 12345;
    for (auto& channel : in) {
        for (Sample& s : channel) {
            state = state * 1664525u + 1013904223u;
            // The shift keeps the upper 24 bits with their sign, -8388608 to 8388607. Dividing by
            // 8388608 gives -1 up to just below 1, and 0.9 scales that down.
            s = static_cast<Sample>((static_cast<int32_t>(state) >> 8) / 8388608.0 * 0.9);
        }
    }
    return in;
}

std::unique_ptr<host::PluginInstance> vst2Filter() {
    auto filter = host::PluginInstance::load(VODRIN_FILTER_VST2);
    filter->open();
    return filter;
}

std::unique_ptr<formats::FormatInstance> vst3Filter() {
    // Static, so the bundle is opened at the first call and then shared by later instances until
    // the process ends.
    static formats::Vst3FormatBackend backend(VODRIN_FILTER_VST3);
    return backend.instantiate();
}

template <typename Sample>
std::vector<std::vector<Sample>> renderVst2(const RenderCase& c) {
    auto filter = vst2Filter();
    filter->prepare(c.rate, MAX_BLOCK);
    // Double processing has to be switched on before the first processDouble. The check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    if (sizeof(Sample) == sizeof(double)) {
        EXPECT_TRUE(filter->setProcessPrecision(true));
    }
    for (const Setting& s : c.settings) filter->setParameter(s.first, s.second);
    auto in = noise<Sample>();
    std::vector<std::vector<Sample>> out(2, std::vector<Sample>(FRAMES));
    int done = 0;
    for (int length : PARTITION) {
        // Each block gets buffers of exactly its own length, copied in and out around the call.
        host::ChannelBuffers<Sample> bin(2, length), bout(2, length);
        for (int ch = 0; ch < 2; ++ch)
            std::memcpy(bin.channel(ch), in[ch].data() + done, sizeof(Sample) * length);
        // The branch must be chosen at compile time: the buffers have the type Sample, and the
        // other call would not compile with it.
        if constexpr (sizeof(Sample) == sizeof(float))
            filter->processFloat(bin, bout, length);
        else
            filter->processDouble(bin, bout, length);
        for (int ch = 0; ch < 2; ++ch)
            std::memcpy(out[ch].data() + done, bout.channel(ch), sizeof(Sample) * length);
        done += length;
    }
    return out;
}

template <typename Sample>
std::vector<std::vector<Sample>> renderVst3(const RenderCase& c) {
    auto filter = vst3Filter();
    EXPECT_TRUE(filter->prepare(c.rate, MAX_BLOCK));
    for (const Setting& s : c.settings) filter->setParameter(s.first, s.second);
    auto in = noise<Sample>();
    // 9 lies far outside the noise, so a frame the plug-in leaves unwritten stands out against the
    // reference.
    std::vector<std::vector<Sample>> out(2, std::vector<Sample>(FRAMES, Sample(9)));
    int done = 0;
    for (int length : PARTITION) {
        // No copies here: the plug-in reads and writes at the running offset inside the
        // full-length arrays.
        Sample* ins[2] = {in[0].data() + done, in[1].data() + done};
        Sample* outs[2] = {out[0].data() + done, out[1].data() + done};
        if constexpr (sizeof(Sample) == sizeof(float))
            filter->process(ins, outs, length);
        else
            filter->processDouble(ins, outs, length);
        done += length;
    }
    return out;
}

// Returns channel times FRAMES plus frame, so 6010 means frame 10 of the second channel, and
// SIZE_MAX means no difference. Bytes are compared instead of values, so 0.0 and -0.0 count as
// different and two NaNs with the same bits as equal. The second argument must be at least as
// large as the first.
template <typename Sample>
size_t firstDifference(const std::vector<std::vector<Sample>>& a,
                       const std::vector<std::vector<Sample>>& b) {
    for (size_t ch = 0; ch < a.size(); ++ch)
        for (size_t i = 0; i < a[ch].size(); ++i)
            if (std::memcmp(&a[ch][i], &b[ch][i], sizeof(Sample)) != 0) return ch * FRAMES + i;
    return SIZE_MAX;
}

// Index 3 set to 0 switches the effect inactive; the other rows leave it at its default.
const RenderCase RENDERS[] = {
    {"Defaults44k", 44100.0, {}},
    {"TiltedUp48k", 48000.0, {{0, 0.9f}, {1, 0.2f}, {2, 1.0f}}},
    {"TiltedDown96k", 96000.0, {{0, 0.1f}, {1, 0.8f}}},
    {"Inactive192k", 192000.0, {{0, 0.7f}, {3, 0.0f}}},
    {"Ends44k", 44100.0, {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}}},
};

class Vst3AgainstVst2 : public ::testing::TestWithParam<RenderCase> {};

TEST_P(Vst3AgainstVst2, RendersTheSameFloatSamples) {
    auto reference = renderVst2<float>(GetParam());
    auto rendered = renderVst3<float>(GetParam());
    EXPECT_EQ(SIZE_MAX, firstDifference(reference, rendered));
}

TEST_P(Vst3AgainstVst2, RendersTheSameDoubleSamples) {
    auto reference = renderVst2<double>(GetParam());
    auto rendered = renderVst3<double>(GetParam());
    EXPECT_EQ(SIZE_MAX, firstDifference(reference, rendered));
}

INSTANTIATE_TEST_SUITE_P(Filter, Vst3AgainstVst2, ::testing::ValuesIn(RENDERS),
                         [](const auto& info) { return std::string(info.param.name); });

// Several points in one queue split the block: the same samples as a VST 2.4
// host setting each value between shorter blocks at the same places.
TEST(Vst3Automation, PointsInsideABlockTakeEffectAtTheirSample) {
    // Gives three stretches in a block of 1000: 0.2 for frames 0 to 199, 0.95 for 200 to 699 and
    // 0.4 for 700 to 999. The offsets must rise and start at 0, or the VST 2.4 loop would leave
    // frames out.
    const std::vector<std::pair<int, float>> points = {{0, 0.2f}, {200, 0.95f}, {700, 0.4f}};
    const int block = 1000;
    auto in = noise<float>();

    auto vst2 = vst2Filter();
    vst2->prepare(48000.0, block);
    host::ChannelBuffers<float> out2(2, block);
    for (size_t p = 0; p < points.size(); ++p) {
        int start = points[p].first;
        int end = p + 1 < points.size() ? points[p + 1].first : block;
        vst2->setParameter(0, points[p].second);
        host::ChannelBuffers<float> bin(2, end - start), bout(2, end - start);
        for (int ch = 0; ch < 2; ++ch)
            std::memcpy(bin.channel(ch), in[ch].data() + start, sizeof(float) * (end - start));
        vst2->processFloat(bin, bout, end - start);
        for (int ch = 0; ch < 2; ++ch)
            std::memcpy(out2.channel(ch) + start, bout.channel(ch), sizeof(float) * (end - start));
    }

    auto backend = vst3Filter();
    // The cast gives access to idOf and instance(), which the common interface lacks. It is
    // unchecked and relies on vst3Filter returning this type.
    auto* vst3 = static_cast<formats::Vst3FormatInstance*>(backend.get());
    ASSERT_TRUE(vst3->prepare(48000.0, block));
    vst3host::ParameterChanges changes;
    // VST3 addresses parameters by id, not index. Widening the float to double is exact, so both
    // formats start from the same value.
    for (const auto& point : points) changes.add(vst3->idOf(0), point.first, point.second);
    std::vector<float> l(block), r(block);
    float* ins[2] = {in[0].data(), in[1].data()};
    float* outs[2] = {l.data(), r.data()};
    // One call for the whole block; cutting it at 200 and 700 is left to the plug-in.
    ASSERT_EQ(vst3::kResultOk, vst3->instance().process(ins, outs, block, &changes));

    int differing = 0;
    for (int i = 0; i < block; ++i)
        if (std::memcmp(&l[i], out2.channel(0) + i, sizeof(float)) != 0 ||
            std::memcmp(&r[i], out2.channel(1) + i, sizeof(float)) != 0)
            ++differing;
    EXPECT_EQ(0, differing);
}

// The bypass parameter gives what the effect gives bypassed: here the same
// delayed dry signal as switching it inactive.
TEST(Vst3Bypass, TheBypassParameterBypassesTheEffect) {
    // The name is unused, as this case is passed straight to renderVst3.
    RenderCase inactive{"", 44100.0, {{0, 0.9f}, {3, 0.0f}}};
    auto reference = renderVst3<float>(inactive);

    auto backend = vst3Filter();
    auto* vst3 = static_cast<formats::Vst3FormatInstance*>(backend.get());
    ASSERT_TRUE(vst3->prepare(44100.0, MAX_BLOCK));
    vst3->setParameter(0, 0.9);
    vst3host::ParameterChanges changes;
    changes.add(0x62797073u, 0, 1.0);  // "byps"
    auto in = noise<float>();
    std::vector<std::vector<float>> out(2, std::vector<float>(FRAMES));
    int done = 0;
    for (int length : PARTITION) {
        float* ins[2] = {in[0].data() + done, in[1].data() + done};
        float* outs[2] = {out[0].data() + done, out[1].data() + done};
        // The changes go in with the first block only. The later blocks carry no bypass change, so
        // the bypass has to hold until it is changed again.
        if (done == 0) {
            changes.add(vst3->idOf(0), 0, 0.9);
            vst3->instance().process(ins, outs, length, &changes);
        } else {
            vst3->process(ins, outs, length);
        }
        done += length;
    }
    EXPECT_EQ(SIZE_MAX, firstDifference(reference, out));
}

std::vector<uint8_t> vst2ChunkAfter(const std::vector<Setting>& settings) {
    auto filter = vst2Filter();
    for (const Setting& s : settings) filter->setParameter(s.first, s.second);
    return filter->getChunk();
}

// The "Pmtr" chunk at the start of a VST3 state, which keeps the bypass in a
// trailer after it.
std::vector<uint8_t> chunkOf(const std::vector<uint8_t>& state) {
    // Anything shorter than 24 bytes comes back whole, so damaged input can be compared as it is.
    if (state.size() < 24) return state;
    // Bytes 8 to 11 hold the size of the whole chunk, high byte first: 0, 0, 0, 56 gives 56, which
    // cuts a state of 68 bytes before its 12-byte trailer.
    const size_t total = (size_t(state[8]) << 24) | (size_t(state[9]) << 16) |
                         (size_t(state[10]) << 8) | size_t(state[11]);
    // A size beyond the data would put the end iterator past the vector.
    if (total > state.size()) return state;
    return std::vector<uint8_t>(state.begin(), state.begin() + long(total));
}

std::vector<uint8_t> vst3StateAfter(const std::vector<Setting>& settings) {
    auto filter = vst3Filter();
    filter->prepare(44100.0, 64);
    for (const Setting& s : settings) filter->setParameter(s.first, s.second);
    // The processor hears of host changes in its next block.
    std::vector<float> l(64), r(64);
    // Input and output are the same buffers, so this also processes in place; the silence itself
    // does not matter.
    float* io[2] = {l.data(), r.data()};
    filter->process(io, io, 64);
    return filter->saveState();
}

TEST(Vst3State, TheDefaultStateIsTheVst2Chunk) {
    std::vector<uint8_t> state = vst3StateAfter({});
    // The chunk, then the bypass trailer: tag, length 4, off.
    ASSERT_EQ(56u + 12u, state.size());
    EXPECT_EQ(vst2ChunkAfter({}), chunkOf(state));
    const std::vector<uint8_t> trailer(state.begin() + 56, state.end());
    EXPECT_EQ(trailer, (std::vector<uint8_t>{'Q', 'N', 'b', 'y', 0, 0, 0, 4, 0, 0, 0, 0}));
}

TEST(Vst3State, SettingsGiveTheSameBytesAsInVst2) {
    std::vector<Setting> settings = {{0, 0.8f}, {1, 0.3f}, {2, 1.0f}, {3, 0.0f}};
    EXPECT_EQ(vst2ChunkAfter(settings), chunkOf(vst3StateAfter(settings)));
}

TEST(Vst3State, AVst2ChunkRestoresInVst3ByteForByte) {
    // 0.25 has an exact binary form, so the comparison with the controller's value below needs no
    // tolerance.
    std::vector<uint8_t> chunk = vst2ChunkAfter({{0, 0.25f}, {1, 0.75f}, {2, 1.0f}});
    auto filter = vst3Filter();
    ASSERT_TRUE(filter->restoreState(chunk));
    EXPECT_EQ(chunk, chunkOf(filter->saveState()));
    EXPECT_EQ(0.25, filter->parameter(0));  // the controller followed
    EXPECT_EQ("On", filter->parameterText(2));
}

TEST(Vst3State, AVst3StateRestoresInVst2ByteForByte) {
    // The state still has its bypass trailer when it goes to the VST 2.4 module, which must accept
    // the chunk in front and give back just that.
    std::vector<uint8_t> state = vst3StateAfter({{0, 0.6f}, {3, 0.0f}});
    auto filter = vst2Filter();
    ASSERT_TRUE(filter->setChunk(state));
    EXPECT_EQ(chunkOf(state), filter->getChunk());
}

// Chunks made from the VST 2.4 module are made when the test runs, not when
// the cases are listed.
struct GarbageCase {
    const char* name;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    std::vector<uint8_t> (*bytes)();
};

std::vector<uint8_t> truncatedChunk() {
    std::vector<uint8_t> chunk = vst2ChunkAfter({{0, 0.9f}});
    // 30 bytes are more than the 24 that chunkOf asks for but fewer than the size the chunk
    // announces.
    chunk.resize(30);
    return chunk;
}

std::vector<uint8_t> chunkWithTrailingBytes() {
    std::vector<uint8_t> chunk = vst2ChunkAfter({{1, 0.1f}});
    chunk.insert(chunk.end(), {'L', 'i', 's', 't', 0xFF, 0xFF, 0xFF, 0x7F});
    return chunk;
}

// Runs from no bytes at all to a whole chunk with eight bytes after it. In TagWithHugeSize, bytes
// 8 to 11 announce 2147483647 bytes where 24 are present, so a reader must check the size against
// the data.
const GarbageCase GARBAGE[] = {
    {"Empty", [] { return std::vector<uint8_t>{}; }},
    {"ThreeBytes",
     [] {
         return std::vector<uint8_t>{0x50, 0x6D, 0x74};
     }},
    {"Untagged",
     [] {
         return std::vector<uint8_t>{0,    0,    0, 0, 0x3F, 0x40, 0,    0,
                                     0x7F, 0xC0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
     }},
    {"TagWithShortHeader",
     [] { return std::vector<uint8_t>{0x50, 0x6D, 0x74, 0x72, 0, 0, 0, 0, 0xFF, 0xFF}; }},
    {"TagWithHugeSize",
     [] {
         return std::vector<uint8_t>{0x50, 0x6D, 0x74, 0x72, 0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF,
                                     0,    0,    0,    4,    0, 0, 0, 1, 0,    0,    0,    0};
     }},
    {"Truncated", truncatedChunk},
    {"FollowedByOtherBytes", chunkWithTrailingBytes},
};

class Vst3GarbageState : public ::testing::TestWithParam<GarbageCase> {};

TEST_P(Vst3GarbageState, MeetsTheSameAnswerAsAGarbageChunk) {
    auto vst2 = vst2Filter();
    // Both start from 0.3, not the default, so the final comparison shows whether a refused state
    // left the old settings alone or a damaged one changed them.
    vst2->setParameter(0, 0.3f);
    const std::vector<uint8_t> bytes = GetParam().bytes();
    bool vst2Accepted = vst2->setChunk(bytes);

    auto vst3 = vst3Filter();
    vst3->setParameter(0, 0.3);
    std::vector<float> l(64), r(64);
    float* io[2] = {l.data(), r.data()};
    vst3->prepare(44100.0, 64);
    // The processor needs this block to learn of the 0.3; without it the saved state could lack
    // the value.
    vst3->process(io, io, 64);
    bool vst3Accepted = vst3->restoreState(bytes);

    // Asks for the same answer, not for a particular one.
    EXPECT_EQ(vst2Accepted, vst3Accepted);
    EXPECT_EQ(vst2->getChunk(), chunkOf(vst3->saveState()));
}

INSTANTIATE_TEST_SUITE_P(Vst3, Vst3GarbageState, ::testing::ValuesIn(GARBAGE),
                         [](const auto& info) { return std::string(info.param.name); });

// Hosts may hand a window onto a larger blob: the state is read to its own end.
TEST(Vst3State, AStreamThatStartsInsideABlobIsReadFromItsStart) {
    std::vector<uint8_t> chunk = vst2ChunkAfter({{0, 0.125f}});
    std::vector<uint8_t> blob = {'V', 'S', 'T', '3', 1, 0, 0, 0};
    blob.insert(blob.end(), chunk.begin(), chunk.end());
    blob.insert(blob.end(), {'C', 'o', 'n', 't'});
    auto backend = vst3Filter();
    auto* vst3 = static_cast<formats::Vst3FormatInstance*>(backend.get());
    // The window starts at byte 8 of the blob, just after the header, and counts its positions
    // from there.
    vst3host::MemoryStream window(blob, 8);
    ASSERT_EQ(vst3::kResultOk, vst3->instance().component()->setState(&window));
    EXPECT_EQ(chunk, chunkOf(vst3->saveState()));
    int64_t position = 0;
    window.tell(&position);
    // The position must be the chunk's own size. A reader that looks ahead for a trailer has to go
    // back when it finds these four other bytes.
    EXPECT_EQ(static_cast<int64_t>(chunk.size()), position);
}

}  // namespace

namespace {

// The bypass is saved with the component's state like any other parameter:
// a project saved bypassed reopens bypassed, in the controller and in the
// audio, in the same instance and in a fresh one.
TEST(Vst3State, TheBypassIsSavedAndRestoredWithTheComponentState) {
    const vst3::ParamID bypass = 0x62797073u;  // "byps"
    auto source =
        std::make_unique<vst3host::Vst3Instance>(vst3host::Vst3Module::open(VODRIN_FILTER_VST3));
    ASSERT_TRUE(source->prepare(44100.0, 512, vst3::kSample32));
    vst3host::ParameterChanges on;
    on.add(bypass, 0, 1.0);
    std::vector<float> l(512), r(512);
    float* io[2] = {l.data(), r.data()};
    source->process(io, io, 512, &on);
    // The processor got the value through the change list; the controller keeps its own and has to
    // be told separately.
    source->controller()->setParamNormalized(bypass, 1.0);
    const std::vector<uint8_t> saved = source->componentState();
    // Bypass off, then the saved state back.
    vst3host::ParameterChanges off;
    off.add(bypass, 0, 0.0);
    // Switching both halves off first means that the 1.0 expected below can come only from the
    // restored state.
    source->process(io, io, 512, &off);
    source->controller()->setParamNormalized(bypass, 0.0);
    ASSERT_EQ(vst3::kResultOk, source->restoreComponentState(saved));
    EXPECT_EQ(1.0, source->controller()->getParamNormalized(bypass));

    vst3host::Vst3Instance fresh(vst3host::Vst3Module::open(VODRIN_FILTER_VST3));
    // Restored before prepare, so the bypass must also survive the preparation that follows.
    ASSERT_EQ(vst3::kResultOk, fresh.restoreComponentState(saved));
    EXPECT_EQ(1.0, fresh.controller()->getParamNormalized(bypass));
    ASSERT_TRUE(fresh.prepare(44100.0, 512, vst3::kSample32));
    // Bypassed audio: the input 16 samples late.
    for (vst3host::Vst3Instance* instance : {source.get(), &fresh}) {
        ASSERT_TRUE(instance->prepare(44100.0, 512, vst3::kSample32));
        auto in = noise<float>();
        std::vector<float> outL(512), outR(512);
        float* ins[2] = {in[0].data(), in[1].data()};
        float* outs[2] = {outL.data(), outR.data()};
        instance->process(ins, outs, 512, nullptr);
        // Starts at 16 because the output at frame i is the input at i - 16: frame 16 must equal
        // input 0. The match is exact, as a bypassed signal is delayed but not altered.
        for (int i = 16; i < 512; ++i) ASSERT_EQ(outL[size_t(i)], in[0][size_t(i - 16)]) << i;
    }
    // A plain chunk (from VST 2.4 or LV2) restores with the bypass off.
    std::vector<uint8_t> chunk(saved.begin(), saved.begin() + 56);
    ASSERT_EQ(vst3::kResultOk, fresh.restoreComponentState(chunk));
    EXPECT_EQ(0.0, fresh.controller()->getParamNormalized(bypass));
}

}  // namespace
