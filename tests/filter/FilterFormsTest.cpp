// SPDX-License-Identifier: ISC
// Every form of the sample loop (SSE2, AVX2) against the plain one: the
// same outputs and the same memories, bit for bit, after every block, for
// every rate class, both precisions, 1 to 8 channels, in-place buffers,
// random block cuts, parameter changes between blocks, and material that
// clips, decays towards the bottom of the double range or is not finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "QNFlushDenormals.h"

namespace {

using FilterWetBlock::Form;

enum class Material { NOISE, CLIPPING, IMPULSES, SILENCE, TINY, NON_FINITE, SWITCHING };

const char* materialName(Material m) {
    switch (m) {
    case Material::NOISE:
        return "Noise";
    case Material::CLIPPING:
        return "Clipping";
    case Material::IMPULSES:
        return "Impulses";
    case Material::SILENCE:
        return "Silence";
    case Material::TINY:
        return "Tiny";
    case Material::NON_FINITE:
        return "NonFinite";
    case Material::SWITCHING:
        return "Switching";
    }
    return "?";
}

const char* formName(Form f) {
    return f == Form::AVX2 ? "Avx2" : (f == Form::SSE2 ? "Sse2" : "Plain");
}

constexpr size_t LENGTH = 3000;

Signal material(Material m, size_t channels, bool useDouble, uint32_t seed) {
    Signal s = musicLikeSignal(channels, LENGTH, seed);
    std::mt19937 random(seed);
    switch (m) {
    case Material::NOISE:
        break;
    case Material::SWITCHING:
        // Some samples at full scale and one of each kind that is not
        // finite, for both paths' clip checks and recovery.
        for (auto& channel : s) {
            for (double& v : channel) v *= 1.6;
        }
        s[0][1234] = std::numeric_limits<double>::infinity();
        s[channels - 1][2345] = std::numeric_limits<double>::quiet_NaN();
        break;
    case Material::CLIPPING:
        // Wet values well past full scale, on every channel.
        for (auto& channel : s) {
            for (double& v : channel) v *= 4.0;
        }
        break;
    case Material::IMPULSES:
        for (size_t c = 0; c < channels; ++c) {
            std::fill(s[c].begin(), s[c].end(), 0.0);
            for (size_t i = 7 * c; i < LENGTH; i += 97) s[c][i] = (i / 97) % 2 ? 1.0 : -1.0;
        }
        break;
    case Material::SILENCE:
        for (auto& channel : s) std::fill(channel.begin(), channel.end(), 0.0);
        break;
    case Material::TINY: {
        // Near the bottom of the range the I/O can carry: the products
        // and the memories pass through subnormal values.
        const double scale = useDouble ? 1e-305 : 1e-36;
        const double smallest = useDouble ? std::numeric_limits<double>::denorm_min()
                                          : std::numeric_limits<float>::denorm_min();
        for (auto& channel : s) {
            for (size_t i = 0; i < LENGTH; ++i)
                channel[i] = i % 50 == 3 ? smallest : channel[i] * scale;
        }
        break;
    }
    case Material::NON_FINITE: {
        const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
        for (size_t k = 0; k < 9; ++k) {
            s[random() % channels][random() % LENGTH] = bad[k % 3];
        }
        break;
    }
    }
    return s;
}

// Outputs agree bit for bit; a NaN output agrees with any NaN: which of two
// NaN operands an operation passes on (and so its sign) is not fixed by
// the arithmetic, only by the compiler's choice of operand order.
bool sameOutput(double a, double b) {
    return sameBits(a, b) || (std::isnan(a) && std::isnan(b));
}

// Two filters fed the same blocks: a reference running the plain form and
// a candidate running another form.
template <typename T>
class FormPair {
public:
    FormPair(Form form, float rate, int32_t blockSize, int32_t channels, bool inPlace)
        : reference(rate, blockSize, channels), candidate(rate, blockSize, channels),
          inPlace(inPlace) {
        reference.kernelForm = Form::PLAIN;
        candidate.kernelForm = form;
    }

    template <class F>
    void both(F&& f) {
        f(reference);
        f(candidate);
    }

    // Runs frames [start, start + count) of the input; answers the first
    // difference in output or memory, or "" when there is none.
    std::string runBlock(const Signal& input, size_t start, int32_t count) {
        const std::string a = run(reference, input, start, count, referenceOut);
        const std::string b = run(candidate, input, start, count, candidateOut);
        for (size_t c = 0; c < input.size(); ++c) {
            for (int32_t i = 0; i < count; ++i) {
                if (!sameOutput(referenceOut[c][i], candidateOut[c][i])) {
                    return where("output", c, start + i, referenceOut[c][i], candidateOut[c][i]);
                }
            }
        }
        return memoryDifference(static_cast<int32_t>(input.size()), start + count);
    }

    FilterProbe reference;
    FilterProbe candidate;

private:
    std::string run(FilterProbe& filter, const Signal& input, size_t start, int32_t count,
                    std::vector<std::vector<double>>& result) {
        const size_t channels = input.size();
        in.assign(channels, std::vector<T>(static_cast<size_t>(count) + 1));
        out.assign(channels, std::vector<T>(static_cast<size_t>(count) + 1, T(7)));
        std::vector<T*> inPointers(channels);
        std::vector<T*> outPointers(channels);
        for (size_t c = 0; c < channels; ++c) {
            for (int32_t i = 0; i < count; ++i) in[c][i] = static_cast<T>(input[c][start + i]);
            inPointers[c] = in[c].data();
            outPointers[c] = inPlace ? in[c].data() : out[c].data();
        }
        if constexpr (sizeof(T) == sizeof(float)) {
            filter.processFloat(inPointers.data(), outPointers.data(), count);
        } else {
            filter.processDouble(inPointers.data(), outPointers.data(), count);
        }
        result.assign(channels, std::vector<double>(static_cast<size_t>(count)));
        for (size_t c = 0; c < channels; ++c) {
            for (int32_t i = 0; i < count; ++i)
                result[c][i] = static_cast<double>(outPointers[c][i]);
        }
        return "";
    }

    static std::string where(const char* what, size_t channel, size_t index, double a, double b) {
        char text[200];
        std::snprintf(text, sizeof text, "%s of channel %zu at %zu: plain %.17g, other %.17g", what,
                      channel, index, a, b);
        return text;
    }

    std::string memoryDifference(int32_t channels, size_t frame) {
        FilterProbe& a = reference;
        FilterProbe& b = candidate;
        const std::string after = " after frame " + std::to_string(frame);
        if (a.inputBufferPosition != b.inputBufferPosition) return "window position" + after;
        if (a.dryDelayPosition != b.dryDelayPosition) return "dry position" + after;
        if (a.getClip(0) != b.getClip(0)) return "clip indicator" + after;
        for (int32_t c = 0; c < VodrinFilter::MAX_CHANNELS; ++c) {
            for (int32_t k = 0; k < 2; ++k) {
                if (!sameBits(a.sectionState[c][k], b.sectionState[c][k])) {
                    return where("section state", c, frame, a.sectionState[c][k],
                                 b.sectionState[c][k]);
                }
            }
            if (!sameBits(a.preFilterState[c], b.preFilterState[c])) {
                return where("low-pass state", c, frame, a.preFilterState[c], b.preFilterState[c]);
            }
            for (int32_t k = 0; k < VodrinFilter::LATENCY; ++k) {
                if (!sameBits(a.dryDelay[c][k], b.dryDelay[c][k])) {
                    return where("dry ring", c, frame, a.dryDelay[c][k], b.dryDelay[c][k]);
                }
            }
            if (c >= channels) continue;
            for (int32_t k = 0; k < a.inputBufferLength; ++k) {
                if (!sameBits(a.inputBuffers[c][k], b.inputBuffers[c][k])) {
                    return where("input buffer", c, frame, a.inputBuffers[c][k],
                                 b.inputBuffers[c][k]);
                }
            }
        }
        return "";
    }

    bool inPlace;
    std::vector<std::vector<T>> in;
    std::vector<std::vector<T>> out;
    std::vector<std::vector<double>> referenceOut;
    std::vector<std::vector<double>> candidateOut;
};

struct FormCase {
    Form form;
    float rate;
    Material kind;
    bool useDouble;
    int32_t channels;
    bool inPlace;
    int32_t blockSize;
    uint32_t seed;
};

std::string caseName(const FormCase& r) {
    return std::string(formName(r.form)) + "_" + std::to_string(static_cast<int>(r.rate)) + "_" +
           materialName(r.kind) + (r.useDouble ? "_Double" : "_Float") + "_" +
           std::to_string(r.channels) + "ch" + (r.inPlace ? "_InPlace" : "") + "_B" +
           std::to_string(r.blockSize);
}

// Readable, stable test names in listings.
void PrintTo(const FormCase& r, std::ostream* os) {
    *os << caseName(r);
}

// Runs the whole material in random cuts from 0 to the block size, with
// parameter changes (and, for SWITCHING, "Active" toggles) between blocks.
template <typename T>
std::string firstDifference(const FormCase& row) {
    FormPair<T> pair(row.form, row.rate, row.blockSize, row.channels, row.inPlace);
    pair.both([](FilterProbe& f) { f.setAll(0.8f, 0.4f, 0.0f, 1.0f); });
    const Signal input =
        material(row.kind, static_cast<size_t>(row.channels), row.useDouble, row.seed);
    std::mt19937 random(row.seed * 31u + 5u);
    std::uniform_int_distribution<int32_t> cut(0, row.blockSize);
    size_t start = 0;
    int32_t block = 0;
    while (start < LENGTH) {
        // Mostly short cuts, sometimes the whole announced size, sometimes 0.
        int32_t count = block % 5 == 4 ? row.blockSize : cut(random) % 700;
        if (block % 7 == 3) count = 0;
        if (static_cast<size_t>(count) > LENGTH - start)
            count = static_cast<int32_t>(LENGTH - start);
        if (block % 3 == 2) {
            const float gain = static_cast<float>(random() % 1000) / 999.0f;
            const float frequency = static_cast<float>(random() % 1000) / 999.0f;
            const float x10 = static_cast<float>(random() % 2);
            const float active =
                row.kind == Material::SWITCHING ? static_cast<float>(block / 3 % 2) : 1.0f;
            pair.both([&](FilterProbe& f) { f.setAll(gain, frequency, x10, active); });
        }
        const std::string difference = pair.runBlock(input, start, count);
        if (!difference.empty()) return difference;
        start += static_cast<size_t>(count);
        ++block;
    }
    return "";
}

class FilterForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(FilterForms, SameOutputAndMemoriesAsThePlainFormAfterEveryBlock) {
    const FormCase& row = GetParam();
    if (!FilterWetBlock::formRuns(row.form)) GTEST_SKIP() << "this processor lacks the form";
    const std::string difference =
        row.useDouble ? firstDifference<double>(row) : firstDifference<float>(row);
    EXPECT_EQ(difference, "");
}

const Form FORMS[] = {Form::SSE2, Form::AVX2};

// Every rate class (4x below 50 kHz, 2x below 100 kHz, else 1x) with every
// material and both precisions; channel counts and buffer layouts vary
// from case to case.
std::vector<FormCase> materialCases() {
    std::vector<FormCase> cases;
    const float rates[] = {44100, 48000, 88200, 96000, 176400, 192000, 384000};
    const Material kinds[] = {Material::NOISE,    Material::CLIPPING, Material::IMPULSES,
                              Material::SILENCE,  Material::TINY,     Material::NON_FINITE,
                              Material::SWITCHING};
    uint32_t index = 0;
    for (Form form : FORMS) {
        for (float rate : rates) {
            for (Material kind : kinds) {
                for (bool useDouble : {false, true}) {
                    const int32_t channels = 1 + static_cast<int32_t>(index % 8);
                    const int32_t blockSize = index % 3 == 0 ? 4096 : 512;
                    cases.push_back({form, rate, kind, useDouble, channels, index % 2 == 1,
                                     blockSize, index + 1});
                    ++index;
                }
            }
        }
    }
    return cases;
}

// Every channel count, in place and apart, in both precisions.
std::vector<FormCase> channelCases() {
    std::vector<FormCase> cases;
    uint32_t seed = 1000;
    for (Form form : FORMS) {
        for (int32_t channels = 1; channels <= 8; ++channels) {
            for (bool inPlace : {false, true}) {
                for (bool useDouble : {false, true}) {
                    cases.push_back({form, 44100, Material::CLIPPING, useDouble, channels, inPlace,
                                     512, seed++});
                }
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Materials, FilterForms, ::testing::ValuesIn(materialCases()),
                         [](const auto& info) { return caseName(info.param); });
INSTANTIATE_TEST_SUITE_P(Channels, FilterForms, ::testing::ValuesIn(channelCases()),
                         [](const auto& info) { return caseName(info.param); });

// The comparison sees the vectorised form at work: with two middle taps of
// its copy of the interpolator swapped, it reports a difference.
class FilterFormsSensitivity : public ::testing::TestWithParam<Form> {};

TEST_P(FilterFormsSensitivity, SwappedMiddleTapsInTheFormsTableAreCaught) {
    if (!FilterWetBlock::formRuns(GetParam())) GTEST_SKIP() << "this processor lacks the form";
    FormPair<double> pair(GetParam(), 44100.0f, 512, 2, false);
    for (double& copy : pair.candidate.broadcastTaps[1][16])
        copy = pair.candidate.polyphaseTaps[1][17];
    for (double& copy : pair.candidate.broadcastTaps[1][17])
        copy = pair.candidate.polyphaseTaps[1][16];
    const Signal input = material(Material::NOISE, 2, true, 3);
    EXPECT_NE(pair.runBlock(input, 0, 512), "");
}

INSTANTIATE_TEST_SUITE_P(Forms, FilterFormsSensitivity, ::testing::Values(Form::SSE2, Form::AVX2),
                         [](const auto& info) { return std::string(formName(info.param)); });

struct OrderRow {
    float rate;
    int32_t first;
    int32_t second;
    bool visible;
};

// Readable, stable test names in listings.
void PrintTo(const OrderRow& r, std::ostream* os) {
    *os << r.rate << " taps " << r.first << " and " << r.second;
}

class FilterSummingOrder : public ::testing::TestWithParam<OrderRow> {};

// The material of the comparison shows a change of summing order of two
// middle taps, which differs from the plain loop's sum only by rounding; the model
// with the plain loop's order matches the filter to the last bit.
TEST_P(FilterSummingOrder, OrderOfTwoTapsShowsInTheOutput) {
    const OrderRow& row = GetParam();
    FilterProbe filter(row.rate, 512);
    filter.kernelForm = Form::PLAIN;
    filter.setAll(0.8f, 0.4f, 0.0f, 1.0f);
    const Signal in = material(Material::NOISE, 2, true, 9);
    const Signal got = processStream<double>(filter, in, {512});
    const bool differs =
        ::firstDifference(got, wetPathModel(filter, in, row.first, row.second)) != -1;
    EXPECT_EQ(differs, row.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, FilterSummingOrder,
    ::testing::Values(OrderRow{44100, 1, 1, false}, OrderRow{44100, 16, 17, true},
                      OrderRow{96000, 1, 1, false}, OrderRow{96000, 15, 16, true},
                      OrderRow{192000, 1, 1, false}, OrderRow{192000, 16, 17, true}));

// Channels whose buffers cross (an output that is another channel's input)
// keep the plain loop's result whichever form is chosen.
TEST(FilterFormsLayout, CrossedChannelBuffersGiveThePlainResult) {
    const Signal input = material(Material::NOISE, 2, true, 4);
    std::vector<double> results[2];
    for (Form form : {Form::PLAIN, FilterWetBlock::fastestForm()}) {
        FilterProbe filter(44100.0f, 512);
        filter.kernelForm = form;
        std::vector<double> a(input[0].begin(), input[0].begin() + 512);
        std::vector<double> b(input[1].begin(), input[1].begin() + 512);
        double* ins[2] = {a.data(), b.data()};
        double* outs[2] = {b.data(), a.data()};
        filter.processDouble(ins, outs, 512);
        a.insert(a.end(), b.begin(), b.end());
        results[form == Form::PLAIN ? 0 : 1] = a;
    }
    EXPECT_EQ(::firstDifference(Signal{results[0]}, Signal{results[1]}), -1);
}

}  // namespace

namespace {

// "Active" off, blocks of one fixed length: the output, the ring and the
// clip indicator agree with the plain form block by block. One sample at
// exactly -1 (it reaches full scale) and one NaN (it does not) sit at a
// frame that falls, per length, in the vector part of the copy, its
// scalar rest or the block's last 16 frames.
struct DryCase {
    int32_t length;
    size_t fullScaleAt;
    bool useDouble;
    bool inPlace;
};

void PrintTo(const DryCase& r, std::ostream* os) {
    *os << "block " << r.length << ", full scale at " << r.fullScaleAt
        << (r.useDouble ? ", double" : ", float") << (r.inPlace ? ", in place" : "");
}

template <typename T>
std::string firstDryDifference(const DryCase& row) {
    FormPair<T> pair(FilterWetBlock::fastestForm(), 44100.0f, 512, 2, row.inPlace);
    pair.both([](FilterProbe& f) { f.setAll(0.8f, 0.4f, 0.0f, 0.0f); });
    Signal input = material(Material::NOISE, 2, row.useDouble, 11);
    input[1][row.fullScaleAt] = -1.0;
    input[0][row.fullScaleAt - 1] = std::numeric_limits<double>::quiet_NaN();
    for (size_t start = 0; start + static_cast<size_t>(row.length) <= LENGTH;
         start += static_cast<size_t>(row.length)) {
        const std::string difference = pair.runBlock(input, start, row.length);
        if (!difference.empty()) return difference;
    }
    return "";
}

class FilterFormsDry : public ::testing::TestWithParam<DryCase> {};

TEST_P(FilterFormsDry, FixedCutsGiveThePlainResult) {
    const DryCase& row = GetParam();
    const std::string difference =
        row.useDouble ? firstDryDifference<double>(row) : firstDryDifference<float>(row);
    EXPECT_EQ(difference, "");
}

std::vector<DryCase> dryCases() {
    std::vector<DryCase> cases;
    // (length, frame): 1 and 16 have no copy at all; 17, 19 and 23 a
    // short one; 64 and 333 long ones, the frame inside the copy, in its
    // rest or among the last 16 frames.
    const std::pair<int32_t, size_t> cuts[] = {{1, 700},    {16, 703},  {17, 1700}, {19, 1902},
                                               {23, 1155},  {64, 1301}, {64, 1340}, {333, 1334},
                                               {333, 1657}, {333, 1332}};
    for (const auto& cut : cuts) {
        for (bool useDouble : {false, true}) {
            for (bool inPlace : {false, true}) {
                cases.push_back({cut.first, cut.second, useDouble, inPlace});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cuts, FilterFormsDry, ::testing::ValuesIn(dryCases()),
                         [](const auto& info) {
                             const DryCase& r = info.param;
                             return "B" + std::to_string(r.length) + "_At" +
                                    std::to_string(r.fullScaleAt) +
                                    (r.useDouble ? "_Double" : "_Float") +
                                    (r.inPlace ? "_InPlace" : "");
                         });

}  // namespace

namespace {

// A signalling NaN in float input comes out of the dry path quiet, as the
// plain form's widening into the ring makes it, whichever form runs.
TEST(FilterFormsLayout, SignallingNaNLeavesTheDryPathAsInThePlainForm) {
    uint32_t bits = 0x7f800001u;  // a signalling NaN
    float signalling = 0.0f;
    std::memcpy(&signalling, &bits, sizeof bits);
    uint32_t results[2] = {};
    for (Form form : {Form::PLAIN, FilterWetBlock::fastestForm()}) {
        FilterProbe filter(44100.0f, 512, 1);
        filter.kernelForm = form;
        filter.setParameter(VodrinFilter::PARAMETER_ACTIVE, 0.0f, false, true);
        std::vector<float> buffer(64, 0.25f);
        buffer[3] = signalling;
        float* pointers[1] = {buffer.data()};
        filter.processFloat(pointers, pointers, 64);
        std::memcpy(&results[form == Form::PLAIN ? 0 : 1], &buffer[19], sizeof bits);
    }
    EXPECT_EQ(results[1], results[0]);
}

}  // namespace

namespace {

// Subnormal float input on the dry path: in the processing guard's
// flush-to-zero and denormals-are-zero mode the plain form's widening into
// the ring makes each zero, in the caller's usual mode it keeps each; the
// vectorised forms give the same bits in both modes and at every cut.
TEST(FilterFormsLayout, SubnormalInputLeavesTheDryPathAsInThePlainFormInEitherMode) {
    constexpr int32_t FRAMES = 300;
    std::vector<float> input(FRAMES, 0.25f);
    for (int32_t i = 0; i < FRAMES; i += 7) {
        const uint32_t bits = (i % 2 ? 0x80000000u : 0u) | static_cast<uint32_t>(5 * (i + 1));
        std::memcpy(&input[static_cast<size_t>(i)], &bits, sizeof bits);
    }
    const auto run = [&](Form form, int32_t cut) {
        FilterProbe filter(44100.0f, 512, 1);
        filter.kernelForm = form;
        filter.setParameter(VodrinFilter::PARAMETER_ACTIVE, 0.0f, false, true);
        std::vector<float> out(FRAMES);
        for (int32_t start = 0; start < FRAMES; start += cut) {
            float* in[1] = {input.data() + start};
            float* to[1] = {out.data() + start};
            filter.processFloat(in, to, std::min(cut, FRAMES - start));
        }
        std::vector<uint32_t> bits(FRAMES);
        std::memcpy(bits.data(), out.data(), sizeof(float) * FRAMES);
        return bits;
    };
    for (bool flush : {false, true}) {
        std::unique_ptr<QNHelpers::ScopedFlushDenormals> mode;
        if (flush) mode.reset(new QNHelpers::ScopedFlushDenormals);
        const std::vector<uint32_t> expected = run(Form::PLAIN, FRAMES);
        for (Form form : {Form::SSE2, Form::AVX2}) {
            if (!FilterWetBlock::formRuns(form)) continue;
            for (int32_t cut : {FRAMES, 64, 17, 8, 1}) {
                EXPECT_EQ(run(form, cut), expected)
                    << formName(form) << " in blocks of " << cut << (flush ? ", flushing" : "");
            }
        }
    }
}

}  // namespace

namespace {

// A new filter runs the fastest form this processor has, never the plain
// loop, and that form runs here.
TEST(FilterFormsChoice, NewFilterRunsTheFastestVectorForm) {
    FilterProbe filter;
    EXPECT_TRUE(filter.kernelForm == FilterWetBlock::fastestForm() &&
                filter.kernelForm != Form::PLAIN && FilterWetBlock::formRuns(filter.kernelForm));
}

}  // namespace
