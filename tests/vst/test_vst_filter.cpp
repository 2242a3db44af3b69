// SPDX-License-Identifier: ISC
// The built vodrin-filter module, driven through its binary interface as a
// host drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "VstTestHost.h"

namespace {

// Checks the built filter's record, texts, parameters, state chunks, processing, set-up calls and
// editor size, with every request going through the AEffect entry points. Each test starts with a
// new instance that is opened, set to 44100 Hz and blocks of 512, and resumed. Many tests compare
// output bit for bit with a second instance or an earlier run, so the filter's memories have to be
// cleared by a resume between runs. The members stand in the order they depend on each other:
// plugin is built from module and host and closes before either goes away.
class VstFilter : public ::testing::Test {
protected:
    VstModule module{VODRIN_FILTER_MODULE};
    TestHost host;
    Instance plugin{host, module.entry()};

    // The rate and block size are set while the plug-in is still suspended, and the resume comes
    // last, as hosts do it.
    void SetUp() override {
        ASSERT_NE(plugin.effect, nullptr);
        plugin.dispatch(effOpen);
        plugin.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        plugin.dispatch(effSetBlockSize, 0, 512);
        plugin.dispatch(effMainsChanged, 0, 1);
    }

    // Output of channel 0 for a unit impulse at frame 0 on both channels.
    std::vector<float> impulseResponse(int frames) {
        // The block goes into whatever the filter still remembers; nothing is reset here. A test
        // that measures twice must resume in between, or the tail of the first impulse ends up in
        // the second response.
        Block<float> block(2, frames);
        block.in[0][0] = 1.0f;
        block.in[1][0] = 1.0f;
        process(plugin.effect, block, frames);
        return block.out[0];
    }
};

TEST_F(VstFilter, RecordCarriesTheIdentityAndLayout) {
    const AEffect* e = plugin.effect;
    EXPECT_EQ(e->magic, 0x56737450);
    EXPECT_EQ(e->uniqueID, 0x687A716B);  // 'h' 'z' 'q' 'k'
    EXPECT_EQ(e->version, 1);
    EXPECT_EQ(e->numPrograms, 1);
    EXPECT_EQ(e->numParams, 4);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    // The delay the host is told to compensate. The impulse tests measure the same 16 frames in
    // the output, so the two have to change together.
    EXPECT_EQ(e->initialDelay, 16);
    // Has editor, can mono, replacing, program chunks, double replacing.
    EXPECT_EQ(e->flags, (1 << 0) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 12));
    EXPECT_EQ(e->ioRatio, 1.0f);
    EXPECT_EQ(e->resvd1, 0);
    EXPECT_EQ(e->resvd2, 0);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_NE(e->processDoubleReplacing, nullptr);
}

TEST_F(VstFilter, AnswersNumbersOfTheIdentity) {
    EXPECT_EQ(plugin.dispatch(effGetVendorVersion), 1000);
    EXPECT_EQ(plugin.dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(plugin.dispatch(effGetPlugCategory), kPlugCategEffect);
    EXPECT_EQ(plugin.dispatch(effGetTailSize), 0);
    EXPECT_EQ(plugin.dispatch(effGetProgram), 0);
}

TEST_F(VstFilter, IdentityTextsFillExactlyTheirBuffers) {
    struct Case {
        VstInt32 opcode;
        size_t limit;
        const char* expected;
    } cases[] = {
        {effGetEffectName, 32, "vodrin filter"},
        {effGetVendorString, 64, "zorvan"},
        {effGetProductString, 64, "zorvan vodrin filter"},
        {effGetProgramName, 24, "Default"},
    };
    for (const auto& c : cases) {
        VstIntPtr answer = -1;
        EXPECT_EQ(plugin.text(c.opcode, 0, c.limit, &answer), c.expected) << c.opcode;
        // In VST 2 effGetProgramName has no defined answer, so only its text is checked.
        if (c.opcode != effGetProgramName) {
            EXPECT_EQ(answer, 1) << c.opcode;
        }
    }
}

// The name has 30 characters and the limit is 24, so the text ends at 'x', the 24th letter. Both
// requests must give the same cut name, each within a buffer of 25 bytes with its terminator.
TEST_F(VstFilter, ProgramNameIsKeptCutToTwentyFourCharacters) {
    EXPECT_EQ(plugin.text(effGetProgramNameIndexed, 0, 24), "Default");
    char name[] = "abcdefghijklmnopqrstuvwxyz1234";  // 30 characters
    plugin.dispatch(effSetProgramName, 0, 0, name);
    EXPECT_EQ(plugin.text(effGetProgramName, 0, 24), "abcdefghijklmnopqrstuvwx");
    VstIntPtr answer = 0;
    EXPECT_EQ(plugin.text(effGetProgramNameIndexed, 0, 24, &answer), "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(answer, 1);
}

TEST_F(VstFilter, OnlyProgramZeroExists) {
    char text[25];
    // The fill shows that a refused request writes nothing at all, not even an empty string.
    std::memset(text, 'q', sizeof text);
    EXPECT_EQ(plugin.dispatch(effGetProgramNameIndexed, 1, 0, text), 0);
    for (char c : text) EXPECT_EQ(c, 'q');
    for (VstIntPtr program : {VstIntPtr(1), VstIntPtr(-1), VstIntPtr(1) << 40}) {
        plugin.dispatch(effSetProgram, 0, program);
        EXPECT_EQ(plugin.dispatch(effGetProgram), 0);
    }
}

// Names are held to 8 characters here, which is why parameter 2 shows its short form: "EQ Freq
// x10" would need 11. Indices outside 0 to 3 must still write an empty string, as the host reads
// the buffer whatever happened; the two extreme values catch index arithmetic that overflows.
TEST_F(VstFilter, ParameterTextsAtTheDefaults) {
    struct Case {
        VstInt32 index;
        const char* name;
        const char* label;
        const char* display;
    } cases[] = {
        {0, "EQ Gain", "dB", "0.0"},
        {1, "EQ Freq", "Hz", "230.0"},
        {2, "EQ x10", "", "Off"},  // the long name needs more than 8 characters
        {3, "Active", "", "On"},
        {4, "", "", ""},
        {-1, "", "", ""},
        {std::numeric_limits<VstInt32>::max(), "", "", ""},
        {std::numeric_limits<VstInt32>::min(), "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plugin.text(effGetParamName, c.index, 8), c.name) << c.index;
        EXPECT_EQ(plugin.text(effGetParamLabel, c.index, 8), c.label) << c.index;
        EXPECT_EQ(plugin.text(effGetParamDisplay, c.index, 8), c.display) << c.index;
    }
}

TEST_F(VstFilter, DisplayFollowsTheValue) {
    plugin.set(2, 0.49f);
    EXPECT_EQ(plugin.text(effGetParamDisplay, 2, 8), "Off");
    plugin.set(2, 0.5f);
    EXPECT_EQ(plugin.text(effGetParamDisplay, 2, 8), "On");
    // 20 * log10(2) is 6.02, shown with one decimal. The default of 0.5 shows 0.0, so the scale
    // does not start at the low end.
    plugin.set(0, 0.0f);  // full tilt: |g| + 1 = 2, 6.0 dB
    EXPECT_EQ(plugin.text(effGetParamDisplay, 0, 8), "6.0");
}

// The rows stand in display order, which is not the order of the indices: the layout puts
// parameter 3 first, then 0, 1 and 2.
TEST_F(VstFilter, ParameterPropertiesFollowTheGenericLayout) {
    struct Case {
        VstInt32 index;
        const char* label;
        const char* shortLabel;
        bool isSwitch;
        VstInt16 displayIndex;
    } cases[] = {
        {3, "Active", "Active", true, 0},
        {0, "EQ Gain", "EQ G", false, 1},
        {1, "EQ Freq", "EQ F", false, 2},
        {2, "EQ Freq x10", "EQ x10", true, 3},
    };
    for (const auto& c : cases) {
        VstParameterProperties p;
        // The fill makes a field the plug-in forgets to write show up as 0x5A bytes. The zeros
        // expected below must therefore come from the plug-in.
        std::memset(&p, 0x5A, sizeof p);
        ASSERT_EQ(plugin.dispatch(effGetParameterProperties, c.index, 0, &p), 1);
        EXPECT_STREQ(p.label, c.label);
        EXPECT_STREQ(p.shortLabel, c.shortLabel);
        VstInt32 flags =
            kVstParameterSupportsDisplayIndex | (c.isSwitch ? kVstParameterIsSwitch : 0);
        EXPECT_EQ(p.flags, flags) << c.index;
        EXPECT_EQ(p.displayIndex, c.displayIndex) << c.index;
        EXPECT_EQ(p.stepFloat, 0.0f);
        EXPECT_EQ(p.smallStepFloat, 0.0f);
        EXPECT_EQ(p.largeStepFloat, 0.0f);
        EXPECT_EQ(p.minInteger, 0);
        EXPECT_EQ(p.maxInteger, 0);
        EXPECT_EQ(p.stepInteger, 0);
        EXPECT_EQ(p.largeStepInteger, 0);
        EXPECT_EQ(p.category, 0);
        EXPECT_EQ(p.numParametersInCategory, 0);
        for (char byte : p.categoryLabel) EXPECT_EQ(byte, 0);
    }
}

// A refusal must leave the host's structure as it was, which the byte loop checks against the
// fill. The last request has a valid index and fails only for its null pointer.
TEST_F(VstFilter, ParameterPropertiesRefuseIndicesOutOfRange) {
    for (VstInt32 index : {-1, 4, 1000, std::numeric_limits<VstInt32>::min()}) {
        VstParameterProperties p;
        std::memset(&p, 0x5A, sizeof p);
        EXPECT_EQ(plugin.dispatch(effGetParameterProperties, index, 0, &p), 0);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&p);
        for (size_t i = 0; i < sizeof p; ++i) ASSERT_EQ(bytes[i], 0x5A) << index;
    }
    EXPECT_EQ(plugin.dispatch(effGetParameterProperties, 0, 0, nullptr), 0);
}

TEST_F(VstFilter, EveryParameterCanBeAutomated) {
    for (VstInt32 index = 0; index < 4; ++index)
        EXPECT_EQ(plugin.dispatch(effCanBeAutomated, index), 1) << index;
}

// Parameters 0 and 1 are clamped, so -0.3 is stored as 0 and 1.7 as 1. Parameters 2 and 3 are
// switches and also snap at 0.5: 0.49 becomes 0, 0.5 becomes 1.
TEST_F(VstFilter, ParametersKeepToTheirRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        VstInt32 index;
        float value;
        float stored;
    } cases[] = {
        {0, 0.25f, 0.25f}, {0, -0.3f, 0.0f}, {0, 1.7f, 1.0f}, {1, 0.75f, 0.75f},
        {2, 0.49f, 0.0f},  {2, 0.5f, 1.0f},  {3, 0.2f, 0.0f}, {3, 1.4f, 1.0f},
    };
    for (const auto& c : cases) {
        plugin.set(c.index, c.value);
        EXPECT_EQ(plugin.get(c.index), c.stored) << c.index << " " << c.value;
    }
    // Values that are no numbers never leave a stored value outside [0, 1].
    for (VstInt32 index = 0; index < 4; ++index)
        for (float value : {nan, inf, -inf}) {
            plugin.set(index, value);
            float stored = plugin.get(index);
            // A stored NaN fails both comparisons, so this also catches a NaN that slipped
            // through. Which value the plug-in puts in its place is left open.
            EXPECT_TRUE(stored >= 0.0f && stored <= 1.0f) << index << " " << value;
        }
    Block<float> block(2, 64);
    block.in[0][0] = 1.0f;
    process(plugin.effect, block, 64);
    for (float s : block.out[0]) EXPECT_TRUE(std::isfinite(s));
}

// Reading an unknown index answers 0.0. The chunk holds all four parameters, so comparing it shows
// that the writes did not land on a neighbour.
TEST_F(VstFilter, ParameterIndicesOutOfRangeChangeNothing) {
    std::vector<uint8_t> before = plugin.chunk();
    for (VstInt32 index : {-1, 4, 99, std::numeric_limits<VstInt32>::max()}) {
        plugin.set(index, 0.9f);
        EXPECT_EQ(plugin.get(index), 0.0f) << index;
    }
    EXPECT_EQ(plugin.chunk(), before);
}

// The default state chunk, byte for byte: tag, reserved, total size 56, four
// entries, one bank, bank 0, then ID and value for each parameter.
const std::vector<uint8_t> DEFAULT_CHUNK = {
    0x50, 0x6D, 0x74, 0x72, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x45, 0x51, 0x47, 0x61,
    0x3F, 0x00, 0x00, 0x00, 0x45, 0x51, 0x46, 0x72, 0x3F, 0x00, 0x00, 0x00, 0x45, 0x51,
    0x31, 0x30, 0x00, 0x00, 0x00, 0x00, 0x41, 0x63, 0x74, 0x76, 0x3F, 0x80, 0x00, 0x00,
};

// Index 0 asks for the whole bank and 1 for the current program. With a single program both give
// the same bytes.
TEST_F(VstFilter, DefaultChunkForBankAndProgram) {
    EXPECT_EQ(plugin.chunk(0), DEFAULT_CHUNK);
    EXPECT_EQ(plugin.chunk(1), DEFAULT_CHUNK);
}

// The plug-in owns the chunk memory and hands out only its address. The second request uses the
// same buffer, so a host that wants to keep the first state has to copy it before asking again.
TEST_F(VstFilter, ChunkBufferIsReusedAndStaysValid) {
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(plugin.dispatch(effGetChunk, 0, 0, &first), 56);
    plugin.set(0, 0.75f);
    ASSERT_EQ(plugin.dispatch(effGetChunk, 1, 0, &second), 56);
    EXPECT_EQ(first, second);
    EXPECT_EQ(plugin.dispatch(effGetChunk, 0, 0, nullptr), 0);
}

TEST_F(VstFilter, ChunkRoundTripRestoresEveryParameter) {
    // Values that a float holds exactly and that sit on the ends for the two switches, so nothing
    // is rounded or snapped and the comparison can be exact.
    const float values[] = {0.125f, 0.875f, 1.0f, 0.0f};
    for (VstInt32 i = 0; i < 4; ++i) plugin.set(i, values[i]);
    std::vector<uint8_t> saved = plugin.chunk();
    ASSERT_EQ(saved.size(), 56u);

    Instance other(host, module.entry());
    // Saved as a bank and loaded as a program: the contents are the same, so either form can
    // restore the other.
    ASSERT_EQ(other.setChunk(saved, 1), 1);
    for (VstInt32 i = 0; i < 4; ++i) EXPECT_EQ(other.get(i), values[i]) << i;
    EXPECT_EQ(other.chunk(), saved);
    EXPECT_EQ(other.text(effGetParamDisplay, 3, 8), "Off");

    ASSERT_EQ(other.setChunk(DEFAULT_CHUNK), 1);
    EXPECT_EQ(other.chunk(), DEFAULT_CHUNK);
}

// Data shorter than the four-byte tag, a null pointer and sizes that are negative or beyond 32
// bits all answer 0. The last two come with a complete valid chunk, so only the size can be the
// reason for the refusal.
TEST_F(VstFilter, RefusedChunksLoseNothing) {
    plugin.set(0, 0.125f);
    std::vector<uint8_t> before = plugin.chunk();
    EXPECT_EQ(plugin.setChunk({}), 0);
    EXPECT_EQ(plugin.setChunk({0x50, 0x6D, 0x74}), 0);
    EXPECT_EQ(plugin.dispatch(effSetChunk, 0, 56, nullptr), 0);
    std::vector<uint8_t> data(DEFAULT_CHUNK);
    EXPECT_EQ(plugin.dispatch(effSetChunk, 0, -56, data.data()), 0);
    EXPECT_EQ(plugin.dispatch(effSetChunk, 0, VstIntPtr(1) << 33, data.data()), 0);
    EXPECT_EQ(plugin.chunk(), before);
}

TEST_F(VstFilter, ChunkClaimingMoreThanItHoldsKeepsTheValues) {
    plugin.set(0, 0.125f);
    std::vector<uint8_t> before = plugin.chunk();
    std::vector<uint8_t> data(DEFAULT_CHUNK);
    data[8] = 0x7F;  // total size far beyond the 56 bytes given
    // The answer is 1 although nothing is taken over: it says that the chunk was received, not
    // that it changed the values.
    EXPECT_EQ(plugin.setChunk(data), 1);
    EXPECT_EQ(plugin.chunk(), before);
    // Entry and bank counts far beyond the data while the total size fits:
    // nothing may be read past the 56 bytes given.
    for (size_t field : {size_t(12), size_t(16)}) {
        data = DEFAULT_CHUNK;
        data[field] = 0x7F;
        plugin.setChunk(data);
        // For these two fields neither the answer nor the values are fixed. The test asks only
        // that what is stored stays within [0, 1].
        for (VstInt32 i = 0; i < 4; ++i) {
            float v = plugin.get(i);
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << field << " " << i;
        }
    }
}

TEST_F(VstFilter, ArbitraryChunksNeverLeaveTheRange) {
    // Deterministic pseudo-random chunks of every length up to 300 bytes,
    // half of them starting with the tag.
    uint32_t seed = 12345;
    // Only the top byte of each step is used, as the low bits of such a generator repeat after a
    // few steps.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (size_t length = 0; length <= 300; ++length) {
        std::vector<uint8_t> data(length);
        for (auto& byte : data) byte = static_cast<uint8_t>(next() >> 24);
        if (length >= 4 && length % 2 == 0) std::memcpy(data.data(), "Pmtr", 4);
        VstIntPtr answer = plugin.setChunk(data);
        // The answer depends on the length alone: four bytes or more give 1, with or without the
        // tag. The loop never resets the instance, so each chunk is applied to what the earlier
        // ones left.
        EXPECT_EQ(answer, length >= 4 ? 1 : 0) << length;
        for (VstInt32 i = 0; i < 4; ++i) {
            float v = plugin.get(i);
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << length << " " << i << " " << v;
        }
        EXPECT_EQ(plugin.chunk().size(), 56u);
    }
    Block<float> block(2, 512);
    block.in[0][0] = 1.0f;
    process(plugin.effect, block, 512);
    for (float s : block.out[0]) EXPECT_TRUE(std::isfinite(s));
}

// The strict comparison keeps the first of equal peaks. The peak at 16 must match the initialDelay
// in the record, and 0.89 serves the later tests as the mark of the filter at its defaults.
TEST_F(VstFilter, DefaultImpulseResponsePeaksSixteenSamplesLate) {
    std::vector<float> out = impulseResponse(64);
    size_t peak = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (std::fabs(out[i]) > std::fabs(out[peak])) peak = i;
    EXPECT_EQ(peak, 16u);
    EXPECT_NEAR(out[16], 0.89, 0.02);
}

TEST_F(VstFilter, InactiveAndBypassedAreAPlainSixteenSampleDelay) {
    struct Case {
        const char* name;
        std::function<void(Instance&)> apply;
    } cases[] = {
        {"Active off", [](Instance& p) { p.set(3, 0.0f); }},
        {"bypass", [](Instance& p) { EXPECT_EQ(p.dispatch(effSetBypass, 0, 1), 1); }},
    };
    for (const auto& c : cases) {
        // Each case gets its own instance, so bypass and the Active switch are tested apart. The
        // change is made after the resume, so it has to work on a running plug-in.
        Instance fresh(host, module.entry());
        fresh.dispatch(effSetBlockSize, 0, 512);
        fresh.restart();
        c.apply(fresh);
        Block<float> block(2, 64);
        block.in[0][3] = 0.5f;
        block.in[1][5] = -0.25f;
        process(fresh.effect, block, 64);
        for (int i = 0; i < 64; ++i) {
            // The impulse at frame 3 comes out at 3 + 16 = 19 and the one at frame 5 at 21. The
            // comparison is exact because a plain delay only moves samples and computes nothing.
            EXPECT_EQ(block.out[0][i], i == 19 ? 0.5f : 0.0f) << c.name << " " << i;
            EXPECT_EQ(block.out[1][i], i == 21 ? -0.25f : 0.0f) << c.name << " " << i;
        }
    }
}

TEST_F(VstFilter, BypassOffReturnsToTheFilter) {
    ASSERT_EQ(plugin.dispatch(effSetBypass, 0, 1), 1);
    ASSERT_EQ(plugin.dispatch(effSetBypass, 0, 0), 1);
    plugin.restart();
    std::vector<float> out = impulseResponse(64);
    // A plain delay would give 1.0 here, well outside 0.89 plus or minus 0.02.
    EXPECT_NEAR(out[16], 0.89, 0.02);
    EXPECT_NE(out[17], 0.0f);  // the filter's tail, which a plain delay has not
}

// The text must match to the letter: another case or a trailing space is not "bypass". It is
// copied into a string because the dispatcher takes a pointer to writable memory.
TEST_F(VstFilter, CanDoOnlyBypass) {
    struct Case {
        const char* text;
        VstIntPtr answer;
    } cases[] = {
        {"bypass", 1},       {"Bypass", 0}, {"bypass ", 0}, {"", 0}, {"receiveVstMidiEvent", 0},
        {"sendVstEvents", 0}};
    for (const auto& c : cases) {
        std::string text(c.text);
        EXPECT_EQ(plugin.dispatch(effCanDo, 0, 0, &text[0]), c.answer) << c.text;
    }
    EXPECT_EQ(plugin.dispatch(effCanDo, 0, 0, nullptr), 0);
}

TEST_F(VstFilter, FloatAndDoubleProcessingAgree) {
    // The twin is never told a sample rate, so agreement also requires the plug-in's default to be
    // the 44100 Hz set in SetUp.
    Instance twin(host, module.entry());
    twin.dispatch(effSetBlockSize, 0, 512);
    twin.restart();
    Block<float> single(2, 256);
    Block<double> twice(2, 256);
    for (int i = 0; i < 256; ++i) {
        // Rounded to float first and then given to both, so the two runs start from identical
        // samples and any difference arises in the processing.
        float x = static_cast<float>(0.5 * std::sin(0.07 * i) + 0.2 * std::sin(1.9 * i));
        single.in[0][i] = x;
        twice.in[0][i] = x;
        single.in[1][i] = -x;
        twice.in[1][i] = -x;
    }
    process(plugin.effect, single, 256);
    process(twin.effect, twice, 256);
    double energy = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i) {
            EXPECT_NEAR(single.out[c][i], twice.out[c][i], 1e-6) << c << " " << i;
            energy += twice.out[c][i] * twice.out[c][i];
        }
    // Two silent outputs would agree as well; the energy shows that there was a signal to compare.
    EXPECT_GT(energy, 1.0);
}

TEST_F(VstFilter, BlocksOfAnySizeGiveTheSameStream) {
    Instance twin(host, module.entry());
    twin.dispatch(effSetBlockSize, 0, 512);
    twin.restart();
    const int total = 1500;
    std::vector<float> input(total);
    for (int i = 0; i < total; ++i) input[i] = static_cast<float>(0.6 * std::sin(0.013 * i * i));
    Block<float> whole(2, total);
    std::vector<float> pieces;
    // one instance in blocks of 500 (within 512), the other in uneven pieces
    for (int start = 0; start < total; start += 500) {
        Block<float> block(2, 500);
        for (int i = 0; i < 500; ++i) block.in[0][i] = block.in[1][i] = input[start + i];
        process(plugin.effect, block, 500);
        pieces.insert(pieces.end(), block.out[0].begin(), block.out[0].end());
    }
    std::vector<float> uneven;
    // The sizes run 1, 4, 13, 40, 121, 364, 71 and so on. The remainder is at most 510, so no
    // piece is longer than 511 and all fit the announced 512. start has to advance by the old size
    // before the next one is worked out.
    for (int start = 0, size = 1; start < total; start += size, size = size * 3 % 511 + 1) {
        int n = std::min(size, total - start);
        Block<float> block(2, n);
        for (int i = 0; i < n; ++i) block.in[0][i] = block.in[1][i] = input[start + i];
        process(twin.effect, block, n);
        uneven.insert(uneven.end(), block.out[0].begin(), block.out[0].end());
    }
    // Exact equality: what the filter remembers must pass over a block's end unchanged, wherever
    // that end falls.
    EXPECT_EQ(pieces, uneven);
}

TEST_F(VstFilter, FrameCountsNoHostCanMeanLeaveOutputsAlone) {
    // Negative lengths and lengths above the largest block size a host can
    // announce (2^20) are refused; the buffers hold only 600 frames, so
    // processing any of them would write far past their ends.
    for (VstInt32 frames : {-1, std::numeric_limits<VstInt32>::min(),
                            std::numeric_limits<VstInt32>::max(), (1 << 20) + 1}) {
        Block<float> single(2, 600);
        single.in[0][0] = 1.0f;
        process(plugin.effect, single, frames);
        EXPECT_TRUE(single.outputUntouched()) << frames;
        Block<double> twice(2, 600);
        process(plugin.effect, twice, frames);
        EXPECT_TRUE(twice.outputUntouched()) << frames;
    }
    // Zero frames is a legal call with nothing to write. The block of 512 after it shows that the
    // refusals did not stop the instance; its silent output is 0 and so differs from the sentinel.
    Block<float> empty(2, 4);
    process(plugin.effect, empty, 0);
    EXPECT_TRUE(empty.outputUntouched());
    Block<float> full(2, 512);
    process(plugin.effect, full, 512);
    EXPECT_FALSE(full.outputUntouched());
}

// Noise on both channels, the same for every instance.
template <typename Sample>
void fillNoise(Block<Sample>& block) {
    uint32_t seed = 12345;
    for (auto& channel : block.in) {
        for (Sample& sample : channel) {
            seed = seed * 1664525u + 1013904223u;
            // seed >> 8 has 24 bits; less 2^23 and divided by 2^24 it lies from -0.5 to just below
            // 0.5. A float holds every such value exactly, so float and double blocks get the same
            // noise.
            sample = static_cast<Sample>(static_cast<int32_t>(seed >> 8) - (1 << 23)) /
                     static_cast<Sample>(1 << 24);
        }
    }
}

// Output of a fresh instance that takes the whole input as one block.
template <typename Sample>
Block<Sample> oneBlockReference(VstModule& module, TestHost& host, int frames) {
    Instance reference(host, module.entry());
    reference.dispatch(effOpen);
    reference.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    // Announcing the full length makes this instance the yardstick: its block never exceeds what
    // was announced.
    reference.dispatch(effSetBlockSize, 0, frames);
    reference.dispatch(effMainsChanged, 0, 1);
    Block<Sample> block(2, frames);
    fillNoise(block);
    process(reference.effect, block, frames);
    return block;
}

TEST_F(VstFilter, BlocksLongerThanAnnouncedAreProcessedWhole) {
    // A host that sends more frames than it announced gets every output
    // sample written, bit for bit as one block of that length would give.
    struct Case {
        VstIntPtr announced;
        VstInt32 frames;
    } cases[] = {
        {512, 513},
        {64, 65},
        {64, 1000},
        {1, 37},
        {100, 300},
        // After refused sizes (0, -5, 2^40) the instance works on as announced before.
        {0, 700},
        {-5, 700},
        {VstIntPtr(1) << 40, 700},
    };
    for (const auto& c : cases) {
        plugin.dispatch(effMainsChanged, 0, 0);
        // Sets a known size first, so that a refused one falls back to 512 and not to that of the
        // row before. With {0, 700} the instance keeps 512 and the block is still longer than
        // announced.
        plugin.dispatch(effSetBlockSize, 0, 512);
        plugin.dispatch(effSetBlockSize, 0, c.announced);
        plugin.dispatch(effMainsChanged, 0, 1);
        Block<float> single(2, c.frames);
        fillNoise(single);
        process(plugin.effect, single, c.frames);
        EXPECT_EQ(single.out, oneBlockReference<float>(module, host, c.frames).out)
            << c.announced << " " << c.frames;
        // The double run must start from cleared memories, like the new instance it is compared
        // with.
        plugin.restart();
        Block<double> twice(2, c.frames);
        fillNoise(twice);
        process(plugin.effect, twice, c.frames);
        EXPECT_EQ(twice.out, oneBlockReference<double>(module, host, c.frames).out)
            << c.announced << " " << c.frames;
    }
}

// A block the plug-in cannot process still owes the host its output:
// silence in every channel it was given, not what the buffers held.
TEST_F(VstFilter, MissingChannelBuffersGiveSilence) {
    Block<float> noInputs(2, 64);
    plugin.effect->processReplacing(plugin.effect, nullptr, noInputs.outPointers.data(), 64);
    EXPECT_TRUE(noInputs.givenOutputsSilent());
    // With no output array there is nothing to fill, so the call only has to return.
    plugin.effect->processReplacing(plugin.effect, noInputs.inPointers.data(), nullptr, 64);
    Block<float> block(2, 64);
    block.inPointers[1] = nullptr;
    process(plugin.effect, block, 64);
    EXPECT_TRUE(block.givenOutputsSilent());
    Block<double> twice(2, 64);
    // Channel 1 keeps its sentinels and is left out of the silence check because its pointer is
    // null. The check after it makes sure that channel 0 was really written.
    twice.outPointers[1] = nullptr;
    process(plugin.effect, twice, 64);
    EXPECT_TRUE(twice.givenOutputsSilent());
    EXPECT_FALSE(twice.outputUntouched());
    plugin.effect->processDoubleReplacing(plugin.effect, nullptr, nullptr, 64);
}

TEST_F(VstFilter, OldAccumulatingProcessAddsNothing) {
    // Hosts use the replacing entries the flags announce; the old entry is
    // still safe to call and leaves the host's sums as they were.
    Block<float> block(2, 64);
    // The sentinels stand for the host's running sums: anything but zero added to them would show.
    block.in[0][0] = 1.0f;
    plugin.effect->process(plugin.effect, block.inPointers.data(), block.outPointers.data(), 64);
    plugin.effect->process(plugin.effect, nullptr, nullptr, 64);
    EXPECT_TRUE(block.outputUntouched());
}

TEST_F(VstFilter, AbsurdBlockSizeIsBounded) {
    // The plug-in may limit or refuse this size, but it must not fail over it. The block of 2048
    // frames, four times what SetUp announced, still has to come out filtered.
    plugin.dispatch(effSetBlockSize, 0, std::numeric_limits<VstInt32>::max());
    plugin.restart();
    Block<float> block(2, 2048);
    block.in[0][0] = 1.0f;
    process(plugin.effect, block, 2048);
    EXPECT_NEAR(block.out[0][16], 0.89, 0.02);
}

TEST_F(VstFilter, SampleRateChangesTheFilter) {
    std::vector<float> at44 = impulseResponse(64);
    plugin.dispatch(effMainsChanged, 0, 0);
    plugin.dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    plugin.dispatch(effMainsChanged, 0, 1);
    std::vector<float> at96 = impulseResponse(64);
    EXPECT_NE(at44, at96);
    plugin.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    plugin.restart();
    // Going back to 44100 Hz must restore the first response exactly, so nothing worked out for
    // 96000 Hz may remain.
    EXPECT_EQ(impulseResponse(64), at44);
}

TEST_F(VstFilter, InvalidSampleRatesKeepTheCurrentOne) {
    std::vector<float> reference = impulseResponse(64);
    const float rates[] = {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float rate : rates) {
        plugin.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        // Clears the tail of the previous impulse; without it the responses would differ even at
        // an unchanged rate.
        plugin.restart();
        EXPECT_EQ(impulseResponse(64), reference) << rate;
    }
}

TEST_F(VstFilter, SuspendAndResumeClearTheMemories) {
    Block<float> block(2, 8);
    block.in[0][0] = 1.0f;
    process(plugin.effect, block, 8);  // the impulse is still inside the filter
    // The first round suspends and resumes, the second only resumes. Hosts may do either, so the
    // resume alone has to clear the memories.
    for (bool resumeOnly : {false, true}) {
        Block<float> primed(2, 8);
        primed.in[0][0] = 1.0f;
        process(plugin.effect, primed, 8);
        if (!resumeOnly) plugin.dispatch(effMainsChanged, 0, 0);
        plugin.dispatch(effMainsChanged, 0, 1);
        Block<float> silence(2, 64);
        process(plugin.effect, silence, 64);
        for (int c = 0; c < 2; ++c)
            for (float s : silence.out[c]) ASSERT_EQ(s, 0.0f) << resumeOnly;
    }
    // Without a reset the delayed impulse comes out.
    Block<float> primed(2, 8);
    primed.in[0][0] = 1.0f;
    process(plugin.effect, primed, 8);
    Block<float> tail(2, 64);
    process(plugin.effect, tail, 64);
    // The impulse entered at frame 0 and 8 of its 16 frames of delay have passed, so it comes out
    // at frame 8 of the next block. This shows that the silence above was the work of the reset.
    EXPECT_NE(tail.out[0][8], 0.0f);
}

TEST_F(VstFilter, SpeakerArrangements) {
    auto arrangement = [](VstInt32 type, VstInt32 channels) {
        VstSpeakerArrangement a;
        std::memset(&a, 0, sizeof a);
        a.type = type;
        a.numChannels = channels;
        return a;
    };
    // Every row has the same arrangement type, so the channel counts alone decide: one or two
    // channels, equal on both sides. Equal counts are not enough, as 0, 3 and the negative pairs
    // are refused too.
    struct Case {
        VstInt32 inputs, outputs;
        VstIntPtr answer;
    } cases[] = {
        {1, 1, 1},
        {2, 2, 1},
        {1, 2, 0},
        {2, 1, 0},
        {3, 3, 0},
        {0, 0, 0},
        {-1, -1, 0},
        {-2, 2, 0},
        {std::numeric_limits<VstInt32>::max(), 2, 0},
        {std::numeric_limits<VstInt32>::min(), std::numeric_limits<VstInt32>::min(), 0},
    };
    for (const auto& c : cases) {
        VstSpeakerArrangement in = arrangement(kSpeakerArrUserDefined, c.inputs);
        VstSpeakerArrangement out = arrangement(kSpeakerArrUserDefined, c.outputs);
        EXPECT_EQ(
            plugin.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out),
            c.answer)
            << c.inputs << " " << c.outputs;
    }
    VstSpeakerArrangement stereo = arrangement(kSpeakerArrStereo, 2);
    // Each of the two arrangements is left out in turn; the plug-in needs both and must not read
    // through the missing one.
    EXPECT_EQ(plugin.dispatch(effSetSpeakerArrangement, 0, 0, &stereo), 0);
    EXPECT_EQ(
        plugin.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&stereo), nullptr),
        0);
    VstSpeakerArrangement* none = nullptr;
    EXPECT_EQ(
        plugin.dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&none), &none), 0);
}

TEST_F(VstFilter, MonoArrangementProcessesOneChannel) {
    VstSpeakerArrangement mono;
    std::memset(&mono, 0, sizeof mono);
    mono.type = kSpeakerArrMono;
    mono.numChannels = 1;
    ASSERT_EQ(
        plugin.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono), 1);
    plugin.set(3, 0.0f);  // a plain delay makes the result exact
    Block<float> block(2, 32);
    block.in[0][0] = 0.75f;
    // With two working channels a null pointer silences the whole block. After the mono
    // arrangement the second pointer must not be looked at, or this call would give silence
    // instead of 0.75.
    block.inPointers[1] = nullptr;  // a mono host passes one channel
    block.outPointers[1] = nullptr;
    process(plugin.effect, block, 32);
    EXPECT_EQ(block.out[0][16], 0.75f);
    for (float s : block.out[1]) EXPECT_EQ(s, Block<float>::SENTINEL);
}

TEST_F(VstFilter, EveryOpcodeIsAnsweredSafely) {
    // Buffers large enough for any structure an opcode may write into.
    alignas(16) unsigned char buffer[4096];
    for (VstInt32 opcode = 0; opcode < 128; ++opcode) {
        // effClose would end the instance the loop still uses.
        if (opcode == effClose || opcode == effSetBlockSize || opcode == effSetSampleRate) continue;
        plugin.dispatch(opcode, 0, 0, nullptr, 0.0f);
        // Cleared each time, so that no opcode takes what the one before wrote for its input.
        std::memset(buffer, 0, sizeof buffer);
        plugin.dispatch(opcode, 1, 0, buffer, 0.0f);
        plugin.dispatch(opcode, -1, -1, nullptr, -1.0f);
    }
    EXPECT_EQ(plugin.dispatch(effSetTotalSampleToProcess, 0, 4096), 4096);
    EXPECT_EQ(plugin.dispatch(effGetNumMidiInputChannels), 0);
    EXPECT_EQ(plugin.dispatch(effGetInputProperties, 0, 0, buffer), 0);
    EXPECT_EQ(plugin.dispatch(effString2Parameter, 0, 0, buffer), 0);
    // Still a working plug-in afterwards.
    plugin.dispatch(effSetBypass, 0, 0);
    // The loop has also switched bypass and suspended the plug-in, and its last request to each
    // opcode carried -1. Bypass, block size and the running state are therefore set again before
    // the filter is measured.
    plugin.dispatch(effSetBlockSize, 0, 512);
    plugin.restart();
    EXPECT_EQ(plugin.text(effGetEffectName, 0, 32), "vodrin filter");
    EXPECT_NEAR(impulseResponse(64)[16], 0.89, 0.02);
}

TEST_F(VstFilter, InstancesShareNoState) {
    // Created before the changes, so it would show a value or name kept in common by the module's
    // instances.
    Instance other(host, module.entry());
    plugin.set(0, 0.125f);
    char name[] = "mine";
    plugin.dispatch(effSetProgramName, 0, 0, name);
    EXPECT_EQ(other.get(0), 0.5f);
    EXPECT_EQ(other.text(effGetProgramName, 0, 24), "Default");
    EXPECT_EQ(other.chunk(), DEFAULT_CHUNK);
}

TEST_F(VstFilter, EditorSizeIsKnownBeforeOpen) {
    EXPECT_NE(plugin.effect->flags & effFlagsHasEditor, 0);
    ERect* rect = nullptr;
    // The host passes the address of its pointer and gets the plug-in's own rectangle back. It
    // needs the size to make the window that the editor later opens in, so the answer cannot wait
    // for effEditOpen.
    ASSERT_EQ(plugin.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    // The committed background picture is 456 x 196.
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 196);
    EXPECT_EQ(rect->right, 456);
    // Closing an editor that never opened is harmless.
    EXPECT_EQ(plugin.dispatch(effEditClose), 1);
    EXPECT_EQ(plugin.dispatch(effEditIdle), 0);
}

}  // namespace
