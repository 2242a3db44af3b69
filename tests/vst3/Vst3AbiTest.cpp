// SPDX-License-Identifier: ISC
// Our VST3 declarations against the published facts: identifier bytes in
// Linux order, the slot of every method in its table, the identifier text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Vst3.h"

using namespace vst3;

namespace {

// Compares the declarations in Vst3.h with tables of expected values, because a host reaches the
// plug-in through identifier bytes and table positions, not through names. One table holds the 16
// bytes of each interface identifier. The other holds method slots, which slotOf works out from
// member pointers while the table is being initialised, so the test body merely compares two
// numbers. Smaller tests cover the helpers for identifier text, identifier comparison, speaker
// counts and UTF-16 text fields.
struct IidCase {
    const char* name;
    Uid iid;
    uint8_t bytes[16];  // as the interface's documentation lists them for Linux
};

// The bytes stand in the order in which the identifier is written as text, with no group swapped:
// IComponent starts E8 31 FF 31 here, and its text in TextIsTheBytesInOrder starts E831FF31. A new
// interface needs its row in the same order.
const IidCase IID_CASES[] = {
    {"FUnknown", FUnknown_iid, {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}},
    {"IPluginBase",
     IPluginBase_iid,
     {0x22, 0x88, 0x8D, 0xDB, 0x15, 0x6E, 0x45, 0xAE, 0x83, 0x58, 0xB3, 0x48, 0x08, 0x19, 0x06,
      0x25}},
    {"IPluginFactory",
     IPluginFactory_iid,
     {0x7A, 0x4D, 0x81, 0x1C, 0x52, 0x11, 0x4A, 0x1F, 0xAE, 0xD9, 0xD2, 0xEE, 0x0B, 0x43, 0xBF,
      0x9F}},
    {"IPluginFactory2",
     IPluginFactory2_iid,
     {0x00, 0x07, 0xB6, 0x50, 0xF2, 0x4B, 0x4C, 0x0B, 0xA4, 0x64, 0xED, 0xB9, 0xF0, 0x0B, 0x2A,
      0xBB}},
    {"IPluginFactory3",
     IPluginFactory3_iid,
     {0x45, 0x55, 0xA2, 0xAB, 0xC1, 0x23, 0x4E, 0x57, 0x9B, 0x12, 0x29, 0x10, 0x36, 0x87, 0x89,
      0x31}},
    {"IComponent",
     IComponent_iid,
     {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01, 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78,
      0x02}},
    {"IAudioProcessor",
     IAudioProcessor_iid,
     {0x42, 0x04, 0x3F, 0x99, 0xB7, 0xDA, 0x45, 0x3C, 0xA5, 0x69, 0xE7, 0x9D, 0x9A, 0xAE, 0xC3,
      0x3D}},
    {"IProcessContextRequirements",
     IProcessContextRequirements_iid,
     {0x2A, 0x65, 0x43, 0x03, 0xEF, 0x76, 0x4E, 0x3D, 0x95, 0xB5, 0xFE, 0x83, 0x73, 0x0E, 0xF6,
      0xD0}},
    {"IEditController",
     IEditController_iid,
     {0xDC, 0xD7, 0xBB, 0xE3, 0x77, 0x42, 0x44, 0x8D, 0xA8, 0x74, 0xAA, 0xCC, 0x97, 0x9C, 0x75,
      0x9E}},
    {"IEditController2",
     IEditController2_iid,
     {0x7F, 0x4E, 0xFE, 0x59, 0xF3, 0x20, 0x49, 0x67, 0xAC, 0x27, 0xA3, 0xAE, 0xAF, 0xB6, 0x30,
      0x38}},
    {"IConnectionPoint",
     IConnectionPoint_iid,
     {0x70, 0xA4, 0x15, 0x6F, 0x6E, 0x6E, 0x40, 0x26, 0x98, 0x91, 0x48, 0xBF, 0xAA, 0x60, 0xD8,
      0xD1}},
    {"IMessage",
     IMessage_iid,
     {0x93, 0x6F, 0x03, 0x3B, 0xC6, 0xC0, 0x47, 0xDB, 0xBB, 0x08, 0x82, 0xF8, 0x13, 0xC1, 0xE6,
      0x13}},
    {"IAttributeList",
     IAttributeList_iid,
     {0x1E, 0x5F, 0x0A, 0xEB, 0xCC, 0x7F, 0x45, 0x33, 0xA2, 0x54, 0x40, 0x11, 0x38, 0xAD, 0x5E,
      0xE4}},
    {"IBStream",
     IBStream_iid,
     {0xC3, 0xBF, 0x6E, 0xA2, 0x30, 0x99, 0x47, 0x52, 0x9B, 0x6B, 0xF9, 0x90, 0x1E, 0xE3, 0x3E,
      0x9B}},
    {"IComponentHandler",
     IComponentHandler_iid,
     {0x93, 0xA0, 0xBE, 0xA3, 0x0B, 0xD0, 0x45, 0xDB, 0x8E, 0x89, 0x0B, 0x0C, 0xC1, 0xE4, 0x6A,
      0xC6}},
    {"IComponentHandler2",
     IComponentHandler2_iid,
     {0xF0, 0x40, 0xB4, 0xB3, 0xA3, 0x60, 0x45, 0xEC, 0xAB, 0xCD, 0xC0, 0x45, 0xB4, 0xD5, 0xA2,
      0xCC}},
    {"IHostApplication",
     IHostApplication_iid,
     {0x58, 0xE5, 0x95, 0xCC, 0xDB, 0x2D, 0x49, 0x69, 0x8B, 0x6A, 0xAF, 0x8C, 0x36, 0xA6, 0x64,
      0xE5}},
    {"IParameterChanges",
     IParameterChanges_iid,
     {0xA4, 0x77, 0x96, 0x63, 0x0B, 0xB6, 0x4A, 0x56, 0xB4, 0x43, 0x84, 0xA8, 0x46, 0x6F, 0xEB,
      0x9D}},
    {"IParamValueQueue",
     IParamValueQueue_iid,
     {0x01, 0x26, 0x3A, 0x18, 0xED, 0x07, 0x4F, 0x6F, 0x98, 0xC9, 0xD3, 0x56, 0x46, 0x86, 0xF9,
      0xBA}},
    {"IEventList",
     IEventList_iid,
     {0x3A, 0x2C, 0x42, 0x14, 0x34, 0x63, 0x49, 0xFE, 0xB2, 0xC4, 0xF3, 0x97, 0xB9, 0x69, 0x5A,
      0x44}},
    {"IPlugView",
     IPlugView_iid,
     {0x5B, 0xC3, 0x25, 0x07, 0xD0, 0x60, 0x49, 0xEA, 0xA6, 0x15, 0x1B, 0x52, 0x2B, 0x75, 0x5B,
      0x29}},
    {"IPlugFrame",
     IPlugFrame_iid,
     {0x36, 0x7F, 0xAF, 0x01, 0xAF, 0xA9, 0x46, 0x93, 0x8D, 0x4D, 0xA2, 0xA0, 0xED, 0x08, 0x82,
      0xA3}},
    {"IRunLoop",
     IRunLoop_iid,
     {0x18, 0xC3, 0x53, 0x66, 0x97, 0x76, 0x4F, 0x1A, 0x9C, 0x5B, 0x83, 0x85, 0x7A, 0x87, 0x13,
      0x89}},
    {"IEventHandler",
     IEventHandler_iid,
     {0x56, 0x1E, 0x65, 0xC9, 0x13, 0xA0, 0x49, 0x6F, 0x81, 0x3A, 0x2C, 0x35, 0x65, 0x4D, 0x79,
      0x83}},
    {"ITimerHandler",
     ITimerHandler_iid,
     {0x10, 0xBD, 0xD9, 0x4F, 0x41, 0x42, 0x47, 0x74, 0x82, 0x1F, 0xAD, 0x8F, 0xEC, 0xA7, 0x2C,
      0xA9}},
    {"IUnitInfo",
     IUnitInfo_iid,
     {0x3D, 0x4B, 0xD6, 0xB5, 0x91, 0x3A, 0x4F, 0xD2, 0xA8, 0x86, 0xE7, 0x68, 0xA5, 0xEB, 0x92,
      0xC1}},
    {"IMidiMapping",
     IMidiMapping_iid,
     {0xDF, 0x0F, 0xF9, 0xF7, 0x49, 0xB7, 0x46, 0x69, 0xB6, 0x3A, 0xB7, 0x32, 0x7A, 0xDB, 0xF5,
      0xE5}},
    {"IPlugViewContentScaleSupport",
     IPlugViewContentScaleSupport_iid,
     {0x65, 0xED, 0x96, 0x90, 0x8A, 0xC4, 0x45, 0x25, 0x8A, 0xAD, 0xEF, 0x7A, 0x72, 0xEA, 0x70,
      0x3F}},
};

class IidBytes : public ::testing::TestWithParam<IidCase> {};

// Compares raw memory, so a difference in byte order fails just as a wrong digit does. The
// interface name goes into the message because memcmp says nothing about which row differed.
TEST_P(IidBytes, MatchLinuxOrder) {
    EXPECT_EQ(0, std::memcmp(GetParam().iid.bytes, GetParam().bytes, 16)) << GetParam().name;
}

// The name becomes part of the test's name, so it must be unique in the table and consist of
// letters, digits or underscores; GoogleTest rejects others.
INSTANTIATE_TEST_SUITE_P(Vst3, IidBytes, ::testing::ValuesIn(IID_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Under the Itanium C++ ABI a pointer to a virtual member function holds
// 1 + the byte offset of its slot in the table: the slot follows from it.
template <typename F>
long slotOf(F member) {
    // Mirrors the two words of an Itanium member pointer: the function or slot word, then the
    // adjustment of this. The adjustment is not read, so the sum below relies on the mark for a
    // virtual function being in the first word.
    struct Raw {
        uintptr_t ptr;
        ptrdiff_t adj;
    } raw;
    // Stops the build where member pointers have another size, since the copy below would then
    // read the wrong bytes.
    static_assert(sizeof(F) == sizeof(Raw), "Itanium member pointer");
    // A member pointer cannot be cast to an integer, so its bytes are copied out instead.
    std::memcpy(&raw, &member, sizeof raw);
    // With 8-byte pointers, the method in slot 3 lies at byte offset 24 and its member pointer
    // holds 25: (25 - 1) / 8 = 3. This holds for virtual methods; for any other the word is a code
    // address and the result means nothing.
    return static_cast<long>((raw.ptr - 1) / sizeof(void*));
}

// Pairs the slot measured from our declaration with the one the interface prescribes.
struct SlotCase {
    const char* name;
    long slot;
    long expected;
};

// Builds the row's name from the class and method, as in IComponent_setIoMode. The underscore
// joins them because a test name may not contain colons.
#define SLOT(cls, method, n)                                                                       \
    { #cls "_" #method, slotOf(&cls::method), n }

// The three FUnknown methods take slots 0 to 2, so an interface directly on top of it starts at 3.
// IComponent and IEditController start at 5, after the initialize and terminate of IPluginBase,
// and IPluginFactory2 and IPluginFactory3 carry on at 7 and 8 where the one before ends. Some
// interfaces have just a few rows: IAttributeList is checked at 3 and 10, and the later row still
// catches a method missing or added in between. Inserting or reordering a virtual method moves
// those after it, so their rows fail too.
const SlotCase SLOT_CASES[] = {
    SLOT(FUnknown, queryInterface, 0),
    SLOT(FUnknown, addRef, 1),
    SLOT(FUnknown, release, 2),
    SLOT(IPluginBase, initialize, 3),
    SLOT(IPluginBase, terminate, 4),
    SLOT(IPluginFactory, getFactoryInfo, 3),
    SLOT(IPluginFactory, countClasses, 4),
    SLOT(IPluginFactory, getClassInfo, 5),
    SLOT(IPluginFactory, createInstance, 6),
    SLOT(IPluginFactory2, getClassInfo2, 7),
    SLOT(IPluginFactory3, getClassInfoUnicode, 8),
    SLOT(IPluginFactory3, setHostContext, 9),
    SLOT(IComponent, getControllerClassId, 5),
    SLOT(IComponent, setIoMode, 6),
    SLOT(IComponent, getBusCount, 7),
    SLOT(IComponent, getBusInfo, 8),
    SLOT(IComponent, getRoutingInfo, 9),
    SLOT(IComponent, activateBus, 10),
    SLOT(IComponent, setActive, 11),
    SLOT(IComponent, setState, 12),
    SLOT(IComponent, getState, 13),
    SLOT(IAudioProcessor, setBusArrangements, 3),
    SLOT(IAudioProcessor, getBusArrangement, 4),
    SLOT(IAudioProcessor, canProcessSampleSize, 5),
    SLOT(IAudioProcessor, getLatencySamples, 6),
    SLOT(IAudioProcessor, setupProcessing, 7),
    SLOT(IAudioProcessor, setProcessing, 8),
    SLOT(IAudioProcessor, process, 9),
    SLOT(IAudioProcessor, getTailSamples, 10),
    SLOT(IProcessContextRequirements, getProcessContextRequirements, 3),
    SLOT(IEditController, setComponentState, 5),
    SLOT(IEditController, setState, 6),
    SLOT(IEditController, getState, 7),
    SLOT(IEditController, getParameterCount, 8),
    SLOT(IEditController, getParameterInfo, 9),
    SLOT(IEditController, getParamStringByValue, 10),
    SLOT(IEditController, getParamValueByString, 11),
    SLOT(IEditController, normalizedParamToPlain, 12),
    SLOT(IEditController, plainParamToNormalized, 13),
    SLOT(IEditController, getParamNormalized, 14),
    SLOT(IEditController, setParamNormalized, 15),
    SLOT(IEditController, setComponentHandler, 16),
    SLOT(IEditController, createView, 17),
    SLOT(IEditController2, setKnobMode, 3),
    SLOT(IEditController2, openHelp, 4),
    SLOT(IEditController2, openAboutBox, 5),
    SLOT(IUnitInfo, getUnitCount, 3),
    SLOT(IUnitInfo, getUnitInfo, 4),
    SLOT(IUnitInfo, getProgramListCount, 5),
    SLOT(IUnitInfo, getProgramListInfo, 6),
    SLOT(IUnitInfo, getProgramName, 7),
    SLOT(IUnitInfo, getProgramInfo, 8),
    SLOT(IUnitInfo, hasProgramPitchNames, 9),
    SLOT(IUnitInfo, getProgramPitchName, 10),
    SLOT(IUnitInfo, getSelectedUnit, 11),
    SLOT(IUnitInfo, selectUnit, 12),
    SLOT(IUnitInfo, getUnitByBus, 13),
    SLOT(IUnitInfo, setUnitProgramData, 14),
    SLOT(IConnectionPoint, connect, 3),
    SLOT(IConnectionPoint, disconnect, 4),
    SLOT(IConnectionPoint, notify, 5),
    SLOT(IMessage, getMessageID, 3),
    SLOT(IMessage, setMessageID, 4),
    SLOT(IMessage, getAttributes, 5),
    SLOT(IAttributeList, setInt, 3),
    SLOT(IAttributeList, getBinary, 10),
    SLOT(IBStream, read, 3),
    SLOT(IBStream, write, 4),
    SLOT(IBStream, seek, 5),
    SLOT(IBStream, tell, 6),
    SLOT(IComponentHandler, beginEdit, 3),
    SLOT(IComponentHandler, performEdit, 4),
    SLOT(IComponentHandler, endEdit, 5),
    SLOT(IComponentHandler, restartComponent, 6),
    SLOT(IComponentHandler2, setDirty, 3),
    SLOT(IComponentHandler2, finishGroupEdit, 6),
    SLOT(IHostApplication, getName, 3),
    SLOT(IHostApplication, createInstance, 4),
    SLOT(IParameterChanges, getParameterCount, 3),
    SLOT(IParameterChanges, getParameterData, 4),
    SLOT(IParameterChanges, addParameterData, 5),
    SLOT(IParamValueQueue, getParameterId, 3),
    SLOT(IParamValueQueue, getPointCount, 4),
    SLOT(IParamValueQueue, getPoint, 5),
    SLOT(IParamValueQueue, addPoint, 6),
    SLOT(IEventList, getEventCount, 3),
    SLOT(IEventList, addEvent, 5),
    SLOT(IPlugView, isPlatformTypeSupported, 3),
    SLOT(IPlugView, attached, 4),
    SLOT(IPlugView, removed, 5),
    SLOT(IPlugView, onWheel, 6),
    SLOT(IPlugView, onKeyDown, 7),
    SLOT(IPlugView, onKeyUp, 8),
    SLOT(IPlugView, getSize, 9),
    SLOT(IPlugView, onSize, 10),
    SLOT(IPlugView, onFocus, 11),
    SLOT(IPlugView, setFrame, 12),
    SLOT(IPlugView, canResize, 13),
    SLOT(IPlugView, checkSizeConstraint, 14),
    SLOT(IPlugFrame, resizeView, 3),
    SLOT(IRunLoop, registerEventHandler, 3),
    SLOT(IRunLoop, unregisterEventHandler, 4),
    SLOT(IRunLoop, registerTimer, 5),
    SLOT(IRunLoop, unregisterTimer, 6),
    SLOT(IEventHandler, onFDIsSet, 3),
    SLOT(ITimerHandler, onTimer, 3),
    SLOT(IPlugViewContentScaleSupport, setContentScaleFactor, 3),
};

class MethodSlots : public ::testing::TestWithParam<SlotCase> {};

// Both numbers were fixed when the table was initialised; a failure points at the order of
// declarations in the interface, not at anything that ran here.
TEST_P(MethodSlots, FollowTheTable) {
    EXPECT_EQ(GetParam().expected, GetParam().slot);
}

// The names made by SLOT must stay unique, so a method may be listed once for each class.
INSTANTIATE_TEST_SUITE_P(Vst3, MethodSlots, ::testing::ValuesIn(SLOT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Vst3Uid, TextIsTheBytesInOrder) {
    // Two hex digits for each of the 16 bytes, and one place for the terminator: 33.
    char text[33];
    uidToText(IComponent_iid, text);
    // The text is in capitals, without braces or dashes.
    EXPECT_STREQ("E831FF31F2D54301928EBBEE25697802", text);
}

// A null identifier has to be turned down before its 16 bytes are read, so the comparison answers
// false instead of touching memory.
TEST(Vst3Uid, NullNeverEquals) {
    EXPECT_FALSE(uidEquals(nullptr, FUnknown_iid));
}

// An arrangement is a set of bits, one for each speaker, and channels is how many of them are set.
struct CountCase {
    SpeakerArrangement arrangement;
    int32_t channels;
};

class SpeakerCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(SpeakerCounts, CountBits) {
    EXPECT_EQ(GetParam().channels, speakerCount(GetParam().arrangement));
}

// Covers both ends of the range: no bit gives 0 channels and all 64 bits give 64, which a count
// over the lower 32 bits would miss. No name function is passed, so GoogleTest numbers these cases
// from 0.
INSTANTIATE_TEST_SUITE_P(Vst3, SpeakerCounts,
                         ::testing::Values(CountCase{kEmptyArrangement, 0},
                                           CountCase{kMonoArrangement, 1}, CountCase{0x1, 1},
                                           CountCase{kStereoArrangement, 2},
                                           CountCase{0xFFFFFFFFFFFFFFFFull, 64}));

// The size counts 16-bit units and includes the terminator: a field of 4 keeps three letters of
// Active, then a zero.
TEST(Vst3Text, Utf16FieldIsCutAndTerminated) {
    // Left uninitialised on purpose of the check: the zero expected in the last place has to come
    // from the copy.
    char16 field[4];
    copyToUtf16(field, 4, "Active");
    EXPECT_EQ(u'A', field[0]);
    EXPECT_EQ(u't', field[2]);
    EXPECT_EQ(0, field[3]);
}

}  // namespace
