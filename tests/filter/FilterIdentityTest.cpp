// SPDX-License-Identifier: ISC
// The filter as the host sees it: counts, flags, latency, parameter IDs,
// defaults, steps, layouts, clip indicator and the factory.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "FilterTestSupport.h"
#include "QNEditorFactory.h"
#include "VodrinFilterEditor.h"

namespace {

// The effect comes from the factory as a plain QNEffect pointer, so the dynamic_cast proves that
// type 2 with channel mode 0 yields this filter and not another effect.
TEST(FilterIdentity, FreshInstanceDescribesItself) {
    std::unique_ptr<QNEffect> effect(createQNEffect(2, 0));
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(dynamic_cast<VodrinFilter*>(effect.get()), nullptr);
    EXPECT_EQ(effect->getPluginType(), 2);
    EXPECT_EQ(effect->getChannelMode(), 0);
    EXPECT_EQ(effect->getParameterCount(), 4);
    EXPECT_EQ(effect->getBankCount(), 1);
    EXPECT_EQ(effect->getMeterCount(), 0);
    EXPECT_EQ(effect->getClipCount(), 1);
    EXPECT_EQ(effect->getLatency(), 16);
    // Equality fixes the whole mask: 0x21 is bits 0 and 5, and a flag gained or lost fails here.
    // The two checks after it name bits that have to stay clear.
    EXPECT_EQ(effect->getFlags(), 0x21);
    EXPECT_EQ(effect->getFlags() & EFFECT_DOUBLED_INPUTS, 0);
    EXPECT_EQ(effect->getFlags() & EFFECT_NO_BYPASS, 0);
    EXPECT_EQ(effect->getCategories(), 0x01);
    // Each call makes a new editor for this effect, owned by the caller.
    std::unique_ptr<QNEditor> editor(createQNEditor(*effect));
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(dynamic_cast<VodrinFilterEditor*>(editor.get()), nullptr);
    // The editor points back to the effect it was made for. It is declared after the effect, so it
    // is destroyed first and that pointer never dangles.
    EXPECT_EQ(editor->getQNEffect(), effect.get());
    EXPECT_FALSE(editor->isOpen());
    // Channel mode 0 starts without channels; construction made it ready.
    EXPECT_FALSE(effect->checkProcessing(0));
    // The order matters: checkProcessing(0) has to be false before this call and true after it,
    // which shows that the channel configuration makes the difference.
    EXPECT_TRUE(effect->setChannelConfig(2, 2));
    EXPECT_TRUE(effect->checkProcessing(0));
}

TEST(FilterIdentity, LatencyDoesNotDependOnRate) {
    // The rates cover the three rate classes: 22050 and 44100 run at 4x, 96000 at 2x and 192000 at
    // 1x.
    for (float rate : {22050.0f, 44100.0f, 96000.0f, 192000.0f}) {
        FilterProbe filter(rate);
        EXPECT_EQ(filter.getLatency(), 16) << rate;
    }
}

// The expected answers for one parameter. The test reads id[0] to id[3], so the string needs at
// least four characters.
struct ParameterRow {
    int32_t index;
    const char* id;
    float defaultValue;
    int32_t steps;
};

// Readable, stable test names in listings.
void PrintTo(const ParameterRow& r, std::ostream* os) {
    *os << r.index << " " << r.id;
}

class FilterParameters : public ::testing::TestWithParam<ParameterRow> {};

TEST_P(FilterParameters, IdDefaultStepsAndStartingValue) {
    const ParameterRow& row = GetParam();
    VodrinFilter filter(2, 2);
    // The ID spells its four characters from the most significant byte down.
    const int32_t id = (row.id[0] << 24) | (row.id[1] << 16) | (row.id[2] << 8) | row.id[3];
    // For "EQGa" the bytes 0x45, 0x51, 0x47 and 0x61 pack to 0x45514761. The reverse lookup then
    // has to lead back to the same index.
    EXPECT_EQ(filter.getParameterID(row.index), id);
    EXPECT_EQ(filter.getParameterIndexFromID(id), row.index);
    EXPECT_EQ(filter.getParameterDefault(row.index), row.defaultValue);
    EXPECT_EQ(filter.getParameterStepCount(row.index), row.steps);
    // No setter has run on this new filter, so this reads the value it starts with. Exact
    // comparison works because 0, 0.5 and 1 have exact float forms.
    EXPECT_EQ(filter.getParameter(row.index), row.defaultValue);
    EXPECT_EQ(filter.getParameterFlags(row.index), 0);
}

INSTANTIATE_TEST_SUITE_P(AllFour, FilterParameters,
                         ::testing::Values(ParameterRow{0, "EQGa", 0.5f, 1},
                                           ParameterRow{1, "EQFr", 0.5f, 1},
                                           ParameterRow{2, "EQ10", 0.0f, 2},
                                           ParameterRow{3, "Actv", 1.0f, 2}));

// Literal codes check the IDs independently of the shifts in the table test, so a mistake in that
// packing cannot hide here.
TEST(FilterIdentity, IdsAreTheFourCharacterCodes) {
    VodrinFilter filter(2, 2);
    EXPECT_EQ(filter.getParameterID(0), 0x45514761);
    EXPECT_EQ(filter.getParameterID(1), 0x45514672);
    EXPECT_EQ(filter.getParameterID(2), 0x45513130);
    EXPECT_EQ(filter.getParameterID(3), 0x41637476);
}

TEST(FilterIdentity, IndexOutsideTheParametersGetsBaseAnswers) {
    VodrinFilter filter(2, 2);
    // With four parameters, 4 is the first index past the end. An unknown index comes back as its
    // own ID.
    for (int32_t index : {4, -1, 100}) {
        EXPECT_EQ(filter.getParameterID(index), index);
        EXPECT_EQ(filter.getParameterDefault(index), 0.0f);
        EXPECT_EQ(filter.getParameterStepCount(index), 1);
        EXPECT_EQ(filter.getParameter(index), 0.0f);
    }
    // The clip count is 1, so index 0 is valid and these two lie on either side of it.
    EXPECT_EQ(filter.getClip(1), 0);
    EXPECT_EQ(filter.getClip(-1), 0);
}

struct LayoutRow {
    int32_t layout;
    int32_t part;
    int32_t expectedLength;
    std::vector<int32_t> expected;
};

// Readable, stable test names in listings.
void PrintTo(const LayoutRow& r, std::ostream* os) {
    *os << r.layout << "," << r.part;
}

class FilterLayouts : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(FilterLayouts, ListsAndLengths) {
    const LayoutRow& row = GetParam();
    VodrinFilter filter(2, 2);
    // A null pointer asks for the length alone, so a caller can size its array before fetching the
    // list.
    EXPECT_EQ(filter.getParameterLayout(row.layout, row.part, nullptr), row.expectedLength);
    // Six slots leave two spare after the longest list, and -7 is no parameter index, so a stray
    // write shows up. For layout 1, part 2 the result has to be 0, 3, 1, 2, -7, -7.
    std::vector<int32_t> indices(6, -7);
    EXPECT_EQ(filter.getParameterLayout(row.layout, row.part, indices.data()), row.expectedLength);
    std::vector<int32_t> expected = row.expected;
    expected.resize(6, -7);  // nothing written past the list, nothing at all for none
    EXPECT_EQ(indices, expected);
}

// Two of these pairs have a list, each naming all four parameters in its own order; the other four
// answer length 0.
INSTANTIATE_TEST_SUITE_P(
    Combinations, FilterLayouts,
    ::testing::Values(LayoutRow{0, 1, 4, {3, 0, 1, 2}},  // "Active" first for generic editors
                      LayoutRow{1, 2, 4, {0, 3, 1, 2}}, LayoutRow{0, 2, 0, {}},
                      LayoutRow{1, 1, 0, {}}, LayoutRow{0, 0, 0, {}}, LayoutRow{2, 1, 0, {}}));

}  // namespace
