// SPDX-License-Identifier: ISC
// The filter's VST3 bundle through our VST3 host: what the factory lists,
// the buses, the parameters and their texts, the entry points' behaviour
// with bad arguments.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Vst3Instance.h"

using namespace vodrin::vst3host;
using namespace vst3;

namespace {

// The function-local static opens the bundle on the first call and keeps it loaded until the
// process ends, so the tests that come here share one module and get a new shared_ptr to it.
std::shared_ptr<Vst3Module> filterModule() {
    static std::shared_ptr<Vst3Module> module = Vst3Module::open(VODRIN_FILTER_VST3);
    return module;
}

// 128 is the capacity of a String128, so a text that fills the whole array without a terminator is
// still read within bounds.
std::string text(const char16* s) {
    return utf16ToUtf8(s, 128);
}

TEST(Vst3FilterFactory, ListsTheAudioModuleAndItsController) {
    auto module = filterModule();
    // Fatal, like the null checks below, because the later lines dereference what findClass
    // returns.
    ASSERT_EQ(2u, module->classes().size());
    const ClassDescription* audio = module->findClass("Audio Module Class");
    const ClassDescription* edit = module->findClass("Component Controller Class");
    ASSERT_NE(nullptr, audio);
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ("vodrin filter", audio->name);
    EXPECT_EQ("zorvan", audio->vendor);
    EXPECT_EQ("Fx|EQ", audio->subCategories);
    EXPECT_EQ("1.0.0", audio->version);
    EXPECT_EQ(kManyInstances, audio->cardinality);
    EXPECT_EQ("zorvan", std::string(module->factoryInfo().vendor));
}

// Hosts find saved plug-ins by these bytes: they are the released ones.
TEST(Vst3FilterFactory, ClassIdsAreTheReleasedOnes) {
    auto module = filterModule();
    // Sixteen id bytes at two hex digits each make 32 characters; the 33rd holds the terminator
    // that EXPECT_STREQ needs.
    char audio[33];
    char edit[33];
    uidToText(module->findClass("Audio Module Class")->cid, audio);
    uidToText(module->findClass("Component Controller Class")->cid, edit);
    EXPECT_STREQ("7A6F7276616E20766F6472696E20666C", audio);  // "zorvan vodrin fl"
    EXPECT_STREQ("7A6F7276616E20766F6472696E206663", edit);   // "zorvan vodrin fc"
}

TEST(Vst3FilterFactory, UnknownClassGivesNoInterfaceAndNull) {
    // Starts non-null and is never dereferenced: finding null afterwards proves that the refused
    // call cleared the pointer itself, rather than leaving the caller's old value in place.
    void* out = reinterpret_cast<void*>(1);
    Uid unknown = makeUid(1, 2, 3, 4);
    EXPECT_EQ(kNoInterface, filterModule()->factory()->createInstance(
                                uidPointer(unknown), uidPointer(IComponent_iid), &out));
    EXPECT_EQ(nullptr, out);
}

TEST(Vst3FilterFactory, AnUnknownInterfaceOfAKnownClassGivesNull) {
    void* out = reinterpret_cast<void*>(1);
    // The class id is a real one here, so the refusal can only come from the interface: the audio
    // class does not hand out a view.
    const ClassDescription* audio = filterModule()->findClass("Audio Module Class");
    EXPECT_EQ(kNoInterface, filterModule()->factory()->createInstance(
                                uidPointer(audio->cid), uidPointer(IPlugView_iid), &out));
    EXPECT_EQ(nullptr, out);
}

TEST(Vst3FilterFactory, ClassInfoOutOfRangeIsRefused) {
    PClassInfo info{};
    // Two classes are listed, so 0 and 1 are the valid indices and 2 is the first past the end.
    // The null case uses the valid index 0, which leaves the pointer as the only reason to refuse.
    EXPECT_NE(kResultOk, filterModule()->factory()->getClassInfo(2, &info));
    EXPECT_NE(kResultOk, filterModule()->factory()->getClassInfo(-1, &info));
    EXPECT_NE(kResultOk, filterModule()->factory()->getClassInfo(0, nullptr));
}

TEST(Vst3FilterInstance, HasASeparateControllerAndStereoBuses) {
    Vst3Instance filter(filterModule());
    EXPECT_TRUE(filter.separateController());
    EXPECT_EQ(2, filter.inputChannels());
    EXPECT_EQ(2, filter.outputChannels());
    // Only the constructor has run by now, so this result was left by the set-up of the instance.
    EXPECT_EQ(kResultOk, filter.controllerStateResult);
}

TEST(Vst3FilterInstance, ReportsItsLatencyAndBothSampleSizes) {
    Vst3Instance filter(filterModule());
    EXPECT_EQ(16u, filter.processor()->getLatencySamples());
    EXPECT_EQ(kResultTrue, filter.processor()->canProcessSampleSize(kSample32));
    EXPECT_EQ(kResultTrue, filter.processor()->canProcessSampleSize(kSample64));
    // 7 is neither of the two sample size constants; an unknown size has to be answered with
    // false, not accepted by default.
    EXPECT_EQ(kResultFalse, filter.processor()->canProcessSampleSize(7));
}

// One channel request and what must hold after it. A refused request has to leave the fresh
// instance's stereo layout alone, so Surround asks for 6 and still expects 2, while the accepted
// Mono expects 1.
struct LayoutCase {
    const char* name;
    int inputs;
    int outputs;
    bool accepted;
    int inputChannels;  // after the request
};

class Vst3FilterLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Vst3FilterLayouts, AcceptTheEffectsPairs) {
    Vst3Instance filter(filterModule());
    EXPECT_EQ(GetParam().accepted, filter.setChannels(GetParam().inputs, GetParam().outputs));
    EXPECT_EQ(GetParam().inputChannels, filter.inputChannels());
}

// The lambda makes the case name the test's suffix, as in AcceptTheEffectsPairs/Mono. GoogleTest
// wants these names unique and made of letters, digits and underscores, so a new case needs such a
// name.
INSTANTIATE_TEST_SUITE_P(Vst3, Vst3FilterLayouts,
                         ::testing::Values(LayoutCase{"Stereo", 2, 2, true, 2},
                                           LayoutCase{"Mono", 1, 1, true, 1},
                                           LayoutCase{"Surround", 6, 6, false, 2},
                                           LayoutCase{"NoChannels", 0, 0, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Vst3FilterInstance, AMonoBusInTheSpeakersOfTheStandardIsAcceptedToo) {
    Vst3Instance filter(filterModule());
    SpeakerArrangement mono = kMonoArrangement;
    SpeakerArrangement monoOut = kMonoArrangement;
    // Goes to the processor directly instead of through setChannels, so the arrangement constant
    // itself is what gets accepted.
    EXPECT_EQ(kResultTrue, filter.processor()->setBusArrangements(&mono, 1, &monoOut, 1));
    // Starts at 0, which is not the mono arrangement, so a getBusArrangement that wrote nothing
    // would fail the comparison even though its result is not looked at.
    SpeakerArrangement back = 0;
    filter.processor()->getBusArrangement(kOutput, 0, &back);
    EXPECT_EQ(kMonoArrangement, back);
}

TEST(Vst3FilterInstance, BadArrangementPointersAreRefused) {
    Vst3Instance filter(filterModule());
    SpeakerArrangement stereo = kStereoArrangement;
    EXPECT_EQ(kResultFalse, filter.processor()->setBusArrangements(nullptr, 1, &stereo, 1));
    // Two input buses are claimed for a filter with one, and only one value lies behind the
    // pointer. The count must be refused before a second entry is read.
    EXPECT_EQ(kResultFalse, filter.processor()->setBusArrangements(&stereo, 2, &stereo, 1));
}

// The expected description of one parameter. stepCount counts steps, not values: 0 is continuous,
// 1 is a switch with two values, 3 is a list of four. defaultValue is normalized, from 0 to 1,
// whatever the unit.
struct ParameterCase {
    const char* title;
    const char* shortTitle;
    const char* units;
    int32_t stepCount;
    double defaultValue;
    int32_t flags;
    const char* displayAtDefault;
};

// From the effect's description: names and their short variants, units,
// defaults, the switches as two-step lists, all automatable.
const ParameterCase PARAMETERS[] = {
    {"EQ Gain", "EQ G", "dB (+ highs up, - lows up)", 0, 0.5, kCanAutomate, "0.0"},
    {"EQ Freq", "EQ F", "Hz", 0, 0.5, kCanAutomate, "230.0"},
    {"EQ Freq x10", "EQ x10", "", 1, 0.0, kCanAutomate | kIsList, "Off"},
    {"Active", "Active", "", 1, 1.0, kCanAutomate | kIsList, "On"},
    {"Bypass", "Bypass", "", 1, 0.0, kCanAutomate | kIsList | kIsBypass, "Off"},
    {"Preset", "Preset", "", 3, 0.0, kCanAutomate | kIsList | kIsProgramChange, "Flat"},
};

// Runs each test below once per parameter. The test parameter is an index into both the plug-in's
// own list and PARAMETERS, so the rows of that table must stay in the order in which the
// controller lists its parameters.
class Vst3FilterParameters : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        filter = std::make_unique<Vst3Instance>(filterModule());
        auto list = filter->parameters();
        // Guards the indexing that follows. A fatal failure in SetUp also keeps the test body from
        // running with an empty info.
        ASSERT_EQ(6u, list.size());
        info = list[static_cast<size_t>(GetParam())];
        expected = PARAMETERS[GetParam()];
    }
    std::unique_ptr<Vst3Instance> filter;
    ParameterInfo info{};
    ParameterCase expected{};
};

TEST_P(Vst3FilterParameters, HaveTheEffectsTitles) {
    // text() returns a std::string, so this compares characters; two bare char pointers would be
    // compared by address.
    EXPECT_EQ(expected.title, text(info.title));
    EXPECT_EQ(expected.shortTitle, text(info.shortTitle));
    EXPECT_EQ(expected.units, text(info.units));
}

TEST_P(Vst3FilterParameters, HaveTheEffectsStepsDefaultsAndFlags) {
    EXPECT_EQ(expected.stepCount, info.stepCount);
    // Exact comparison is fine for these doubles: 0, 0.5 and 1 have exact binary forms.
    EXPECT_EQ(expected.defaultValue, info.defaultNormalizedValue);
    // The whole flag word is compared, so an extra flag fails as surely as a missing one.
    EXPECT_EQ(expected.flags, info.flags);
}

TEST_P(Vst3FilterParameters, StartAtTheirDefaults) {
    EXPECT_EQ(expected.defaultValue, filter->controller()->getParamNormalized(info.id));
}

TEST_P(Vst3FilterParameters, ShowTheirValueAtTheDefault) {
    String128 shown = {};
    ASSERT_EQ(kResultOk, filter->controller()->getParamStringByValue(
                             info.id, info.defaultNormalizedValue, shown));
    EXPECT_EQ(expected.displayAtDefault, text(shown));
}

// Range leaves out its end, giving 0 to 5, one per row of PARAMETERS. A seventh parameter needs a
// new row, a new end here and a new count in SetUp.
INSTANTIATE_TEST_SUITE_P(Vst3, Vst3FilterParameters, ::testing::Range(0, 6));

// Any value is worded, without being set, in the plain unit: the tilt signed
// by the end it lifts, the frequency in Hz; and each text reads back to
// a value with the same text.
TEST(Vst3FilterTexts, AnyValueIsWordedInItsPlainUnitAndReadsBack) {
    Vst3Instance filter(filterModule());
    struct Case {
        int parameter;
        double value;
        const char* text;
        double plain;
    } cases[] = {
        {0, 0.0, "-6.0", -20.0 * std::log10(2.0)},
        {0, 0.5, "0.0", 0.0},
        {0, 1.0, "+6.0", 20.0 * std::log10(2.0)},
        {1, 0.0, "26.0", 26.0},
        {1, 0.5, "230.0", 230.0},
        {1, 1.0, "2200.0", 2200.0},
        {2, 0.0, "Off", 0.0},
        {2, 1.0, "On", 1.0},
        {4, 1.0, "On", 1.0},
    };
    // Each case goes value to text, value to plain, plain to value, then text to value to text.
    // The last leg compares texts, not values, because the text is rounded: 0.0 stands for -6.0206
    // dB but reads "-6.0", which need not parse back to exactly 0.0.
    for (const auto& c : cases) {
        ParamID id = filter.parameters()[static_cast<size_t>(c.parameter)].id;
        String128 shown = {};
        ASSERT_EQ(kResultOk, filter.controller()->getParamStringByValue(id, c.value, shown));
        EXPECT_EQ(c.text, text(shown));
        EXPECT_NEAR(c.plain, filter.controller()->normalizedParamToPlain(id, c.value), 1e-9);
        EXPECT_NEAR(c.value, filter.controller()->plainParamToNormalized(id, c.plain), 1e-6);
        // The text read back words the same again.
        ParamValue back = -1.0;
        // back starts at -1.0, outside the normalized range, so a parse that reports success must
        // also have stored a value for the next step to word.
        ASSERT_EQ(kResultOk, filter.controller()->getParamValueByString(id, shown, &back));
        String128 again = {};
        ASSERT_EQ(kResultOk, filter.controller()->getParamStringByValue(id, back, again));
        EXPECT_EQ(c.text, text(again));
    }
    // The cases converted 0.0, 0.5 and 1.0 for this parameter, ending with 1.0. Still finding the
    // default 0.5 shows that none of the conversions set it.
    EXPECT_EQ(0.5, filter.controller()->getParamNormalized(filter.parameters()[0].id));
}

TEST(Vst3FilterTexts, SwitchesReadBackFromTheirTexts) {
    Vst3Instance filter(filterModule());
    // Index 3 is the "Active" row of PARAMETERS, whose default is on; reading "Off" must therefore
    // give a value other than its current one.
    ParamID active = filter.parameters()[3].id;
    String128 off = {};
    copyToUtf16(off, 128, "Off");
    // Halfway between the two ends, so the 0.0 expected below can only have come from the parse.
    ParamValue value = 0.5;
    ASSERT_EQ(kResultOk, filter.controller()->getParamValueByString(active, off, &value));
    EXPECT_EQ(0.0, value);
    // A switch has no plain values between its ends: 0.7 comes out as 1.0, not as 0.7.
    EXPECT_EQ(1.0, filter.controller()->normalizedParamToPlain(active, 0.7));
}

TEST(Vst3FilterTexts, UnknownParametersAndBadValuesAreRefused) {
    Vst3Instance filter(filterModule());
    String128 shown = {};
    EXPECT_NE(kResultOk, filter.controller()->getParamStringByValue(12345, 0.5, shown));
    // The id is a valid one, so NaN alone is the reason to refuse.
    EXPECT_NE(kResultOk, filter.controller()->getParamStringByValue(filter.parameters()[0].id,
                                                                    std::nan(""), shown));
    EXPECT_NE(kResultOk, filter.controller()->setParamNormalized(12345, 0.5));
    ParameterInfo info{};
    // Six parameters make 0 to 5 valid, so 6 is the first index past the end.
    EXPECT_NE(kResultOk, filter.controller()->getParameterInfo(6, &info));
    EXPECT_NE(kResultOk, filter.controller()->getParameterInfo(-1, &info));
}

TEST(Vst3FilterInstance, ProcessWithoutBuffersOrWithNullDataIsHarmless) {
    Vst3Instance filter(filterModule());
    ASSERT_TRUE(filter.prepare(48000.0, 256, kSample32));
    EXPECT_EQ(kInvalidArgument, filter.processor()->process(nullptr));
    ProcessData data{};
    data.numSamples = 256;
    data.numInputs = 5;  // and no buses behind the count
    data.numOutputs = 3;
    // Success, not an error, is the contract: the zeroed structure has null bus arrays, so counts
    // of 5 and 3 must not lead to a dereference.
    EXPECT_EQ(kResultOk, filter.processor()->process(&data));
}

TEST(Vst3FilterInstance, AMissingInputBusGivesSilenceNotStaleOutput) {
    Vst3Instance filter(filterModule());
    ASSERT_TRUE(filter.prepare(48000.0, 64, kSample32));
    // 0.75 plays the part of old output. Only a process call that writes zeros can turn it into
    // the silence checked below.
    std::vector<float> l(64, 0.75f), r(64, 0.75f);
    float* out[2] = {l.data(), r.data()};
    AudioBusBuffers outputBus{};
    outputBus.numChannels = 2;
    outputBus.channelBuffers32 = out;
    // numInputs and inputs stay zero, which is the missing bus; only the output side is filled in.
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = 64;
    data.numOutputs = 1;
    data.outputs = &outputBus;
    ASSERT_EQ(kResultOk, filter.processor()->process(&data));
    // One sample inside the block and the very last one, on different channels, so clearing only
    // the start or only the left channel would not pass.
    EXPECT_EQ(0.0f, l[10]);
    EXPECT_EQ(0.0f, r[63]);
}

}  // namespace

namespace {

std::vector<uint8_t> stateOf(Vst3Instance& filter) {
    return filter.componentState();
}

TEST(Vst3FilterModule, ExportsTheThreeEntryPointsOnly) {
    // RTLD_NOW resolves every symbol during the load, so an unresolved function fails here instead
    // of at its first call. RTLD_LOCAL keeps the bundle's symbols out of later libraries' lookups.
    void* handle =
        dlopen(Vst3Module::binaryPath(VODRIN_FILTER_VST3).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, handle);
    EXPECT_NE(nullptr, dlsym(handle, "GetPluginFactory"));
    EXPECT_NE(nullptr, dlsym(handle, "ModuleEntry"));
    EXPECT_NE(nullptr, dlsym(handle, "ModuleExit"));
    // The effect's own creation function must stay hidden. dlsym also searches the dependencies of
    // the handle, so null means none of those exports it either.
    EXPECT_EQ(nullptr, dlsym(handle, "createQNEffect"));
    dlclose(handle);
}

// Each load starts afresh: the factory and its statics come back with the module.
TEST(Vst3FilterModule, LoadsAndUnloadsRepeatedly) {
    for (int load = 0; load < 4; ++load) {
        // Declared before the instance on purpose of order: locals are destroyed in reverse, so
        // the filter goes before this reference to the module does.
        auto module = Vst3Module::open(VODRIN_FILTER_VST3);
        ASSERT_EQ(2u, module->classes().size()) << load;
        Vst3Instance filter(module);
        ASSERT_TRUE(filter.prepare(44100.0, 128, kSample32));
        std::vector<float> l(128, 0.5f), r(128, 0.5f);
        float* io[2] = {l.data(), r.data()};
        // The same channel pointers serve as input and output, so this also exercises processing
        // in place.
        EXPECT_EQ(kResultOk, filter.process(io, io, 128));
    }
}

// All sixteen instances get their value before the first one is read back. If they shared storage,
// each would show the last value, 15/16 = 0.9375, and the check would fail from instance 0 on.
TEST(Vst3FilterModule, ManyInstancesKeepTheirOwnValues) {
    auto module = filterModule();
    std::vector<std::unique_ptr<Vst3Instance>> instances;
    for (int i = 0; i < 16; ++i) {
        instances.push_back(std::make_unique<Vst3Instance>(module));
        Vst3Instance& filter = *instances.back();
        ASSERT_TRUE(filter.prepare(48000.0, 64, kSample32));
        ParameterChanges changes;
        changes.add(filter.parameters()[0].id, 0, i / 16.0);
        std::vector<float> l(64), r(64);
        float* io[2] = {l.data(), r.data()};
        // Processing a block is what delivers the change to the component; the controller is never
        // told, and the check below reads the component's state.
        filter.process(io, io, 64, &changes);
    }
    for (int i = 0; i < 16; ++i) {
        std::vector<uint8_t> state = stateOf(*instances[static_cast<size_t>(i)]);
        // The chunk and the bypass trailer.
        ASSERT_EQ(56u + 12u, state.size());
        // The first entry's value, big-endian, at byte 28.
        uint32_t bits = (uint32_t(state[28]) << 24) | (uint32_t(state[29]) << 16) |
                        (uint32_t(state[30]) << 8) | uint32_t(state[31]);
        // The shifts above build the number independently of the machine's byte order, and memcpy
        // reinterprets its bits as a float. For i = 8 the bytes are 3F 00 00 00, which is 0.5.
        // Sixteenths are exact in a float, so the comparison needs no tolerance.
        float value = 0.0f;
        std::memcpy(&value, &bits, 4);
        EXPECT_EQ(static_cast<float>(i / 16.0), value) << i;
    }
}

TEST(Vst3FilterInstance, TakesTheHostsKnobMode) {
    Vst3Instance filter(filterModule());
    void* out = nullptr;
    // A successful query hands over a reference, which the release at the end of the test gives
    // back.
    ASSERT_EQ(kResultOk,
              filter.controller()->queryInterface(uidPointer(IEditController2_iid), &out));
    auto* second = static_cast<IEditController2*>(out);
    EXPECT_EQ(kResultOk, second->setKnobMode(kLinearMode));
    // 7 is not one of the knob modes, so it must be turned down without disturbing the mode set
    // before.
    EXPECT_EQ(kResultFalse, second->setKnobMode(7));
    second->release();
}

}  // namespace

namespace {

// Streams that misbehave as a host's might: claiming more bytes than asked
// for, never ending, failing, or taking nothing when written to.
class HostileStream final : public IBStream {
public:
    // Failing returns an error from both reads and writes. The other three always deliver a full
    // read, so none of them ever signals an end; OverReporting also inflates the count, and
    // Refusing differs only when written to.
    enum class Kind { OverReporting, Endless, Failing, Refusing };
    explicit HostileStream(Kind k) : kind(k) {}
    tresult queryInterface(TUIDPtr, void** obj) override {
        if (obj != nullptr) *obj = nullptr;
        return kNoInterface;
    }
    // Fixed counts: the stream lives on the test's stack, so no number of releases may delete it.
    uint32 addRef() override { return 2; }
    uint32 release() override { return 1; }
    tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override {
        // Counted before the failure check, so requests to a failing stream are included; negative
        // sizes add nothing.
        bytesAsked += numBytes > 0 ? numBytes : 0;
        if (kind == Kind::Failing) return kInternalError;
        // Only numBytes bytes are ever written, whatever count is claimed. Asked for 56,
        // OverReporting fills 56 and reports 156, so a reader that believes the count would run
        // 100 bytes past its data.
        if (numBytes > 0) std::memset(buffer, kind == Kind::Endless ? 0x41 : 0x50, numBytes);
        if (numBytesRead != nullptr)
            *numBytesRead = kind == Kind::OverReporting ? numBytes + 100 : numBytes;
        return kResultOk;
    }
    tresult write(void*, int32 numBytes, int32* numBytesWritten) override {
        // Refusing reports 0 bytes yet returns success, and Failing reports all of them yet
        // returns an error. A writer has to check both the result and the count.
        if (numBytesWritten != nullptr) *numBytesWritten = kind == Kind::Refusing ? 0 : numBytes;
        return kind == Kind::Failing ? kInternalError : kResultOk;
    }
    // Every seek succeeds and lands at 0, so seeking to the end does not reveal a size.
    tresult seek(int64, int32, int64* result) override {
        if (result != nullptr) *result = 0;
        return kResultOk;
    }
    tresult tell(int64* pos) override {
        if (pos != nullptr) *pos = 0;
        return kResultOk;
    }
    Kind kind;
    int64_t bytesAsked = 0;
};

class Vst3HostileStreams : public ::testing::TestWithParam<HostileStream::Kind> {};

TEST_P(Vst3HostileStreams, LeaveAWorkingInstanceWithAWholeState) {
    Vst3Instance filter(filterModule());
    HostileStream stream(GetParam());
    // The results of these two calls are not checked, because refusing the data and coping with it
    // are both acceptable; what counts is the state and the processing afterwards.
    filter.component()->setState(&stream);
    filter.controller()->setComponentState(&stream);
    // Reading stops at a bound even when the stream never ends.
    EXPECT_LE(stream.bytesAsked, 2 * (1 << 20));
    // The whole state: the chunk and the bypass trailer.
    EXPECT_EQ(56u + 12u, filter.componentState().size());
    ASSERT_TRUE(filter.prepare(44100.0, 64, kSample32));
    std::vector<float> l(64, 0.5f), r(64, 0.5f);
    float* io[2] = {l.data(), r.data()};
    EXPECT_EQ(kResultOk, filter.process(io, io, 64));
}

TEST_P(Vst3HostileStreams, AStreamThatTakesNothingIsNoSavedState) {
    Vst3Instance filter(filterModule());
    HostileStream stream(GetParam());
    tresult saved = filter.component()->getState(&stream);
    // Only these two kinds misbehave on writes. OverReporting and Endless take every byte offered,
    // so saving to them must succeed.
    if (GetParam() == HostileStream::Kind::Refusing || GetParam() == HostileStream::Kind::Failing)
        EXPECT_NE(kResultOk, saved);
    else
        EXPECT_EQ(kResultOk, saved);
}

// Without a name generator the cases are numbered in this order, so a failure in /2 is the Failing
// stream; inserting a kind renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Vst3, Vst3HostileStreams,
                         ::testing::Values(HostileStream::Kind::OverReporting,
                                           HostileStream::Kind::Endless,
                                           HostileStream::Kind::Failing,
                                           HostileStream::Kind::Refusing));

TEST(Vst3HostileStreams, NullStreamsAreRefused) {
    Vst3Instance filter(filterModule());
    EXPECT_EQ(kInvalidArgument, filter.component()->setState(nullptr));
    EXPECT_EQ(kInvalidArgument, filter.component()->getState(nullptr));
    EXPECT_EQ(kInvalidArgument, filter.controller()->setComponentState(nullptr));
}

}  // namespace
