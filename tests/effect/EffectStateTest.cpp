// SPDX-License-Identifier: ISC
// The state chunk byte for byte, restoring trusted and hostile chunks, banks
// and the undo ring.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RecordingEffect.h"

namespace {

// Checks the byte form of an effect's state and the ways back to an earlier one: restoring a
// chunk, pasting or resetting a bank, and the undo ring. A tagged chunk has a 24-byte header, then
// entries of an ID and one value per bank. An untagged chunk is a bank word followed by the
// values, bank after bank. ChunkBuilder assembles both piece by piece, so a header can disagree
// with the data behind it. The stored helper reads a given bank row, while getParameter answers
// for the selected bank.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// saveState is given no length, so the buffer must hold getStateSize bytes before the call.
std::vector<uint8_t> save(QNEffect& effect) {
    std::vector<uint8_t> bytes(static_cast<size_t>(effect.getStateSize()));
    effect.saveState(bytes.data());
    return bytes;
}

bool restore(QNEffect& effect, const std::vector<uint8_t>& chunk, bool notify = false) {
    // An exact-size heap copy, so any read past the end is caught by the sanitizers.
    std::vector<uint8_t> exact(chunk);
    // An empty vector may return any pointer from data, so null is passed explicitly together with
    // size 0.
    return effect.restoreState(exact.empty() ? nullptr : exact.data(),
                               static_cast<int32_t>(exact.size()), notify);
}

// Each parameter has a single default, so these suit an effect with one bank only.
std::vector<ParameterInfo> filterLikeParameters() {
    return {{fourCC('E', 'Q', 'G', 'a'), 1, 0, {0.5f}},
            {fourCC('E', 'Q', 'F', 'r'), 1, 0, {0.5f}},
            {fourCC('E', 'Q', '1', '0'), 2, 0, {0.0f}},
            {fourCC('A', 'c', 't', 'v'), 2, 0, {1.0f}}};
}

TEST(EffectState, OneBankChunkMatchesTheKnownBytes) {
    RecordingEffect effect(filterLikeParameters(), 1, 0);
    const std::vector<uint8_t> expected = {
        0x50, 0x6D, 0x74, 0x72, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00,
        0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x45, 0x51, 0x47, 0x61,
        0x3F, 0x00, 0x00, 0x00, 0x45, 0x51, 0x46, 0x72, 0x3F, 0x00, 0x00, 0x00, 0x45, 0x51,
        0x31, 0x30, 0x00, 0x00, 0x00, 0x00, 0x41, 0x63, 0x74, 0x76, 0x3F, 0x80, 0x00, 0x00};
    // The 24-byte header plus four entries of 8 bytes, an ID and one value each: 24 + 4 * 8 = 56.
    EXPECT_EQ(effect.getStateSize(), 56);
    EXPECT_EQ(save(effect), expected);
    ASSERT_TRUE(restore(effect, expected));
    EXPECT_EQ(save(effect), expected);
}

TEST(EffectState, ThreeBankChunkHoldsEveryBankAndTheSelection) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.setBank(2, false);
    effect.setParameter(0, 0.0625f, false, false);
    ChunkBuilder expected;
    // The arguments are the total size, the entry count, the bank count and the selected bank.
    // Each entry is four words, an ID and three values, so the total is 24 + 4 * 16 = 88.
    expected.header(24 + 4 * 4 * 4, 4, 3, 2)
        .entry(fourCC('A', 'A', 'A', 'A'), {0.25f, 0.5f, 0.0625f})
        .entry(1, {0.0f, 1.0f, 0.0f})
        .entry(fourCC('B', 'B', 'B', 'B'), {0.125f, 0.875f, 0.875f})
        .entry(3, {0.5f, 0.25f, 1.0f});
    EXPECT_EQ(effect.getStateSize(), 88);
    EXPECT_EQ(save(effect), expected.bytes);
}

// The source is edited in bank 1, but its parameter 2 is global, so 0.6 goes to row 0 and must
// travel with that row.
TEST(EffectState, RoundTripRestoresEveryBankAndReportsChanges) {
    RecordingEffect source(standardParameters(), STANDARD_BANKS, 0);
    source.setBank(1, false);
    source.setParameter(0, 0.3f, false, false);
    source.setParameter(2, 0.6f, false, false);
    const std::vector<uint8_t> chunk = save(source);

    RecordingEffect target(standardParameters(), STANDARD_BANKS, 0);
    target.updates.clear();
    ASSERT_TRUE(restore(target, chunk));
    EXPECT_EQ(target.getBank(), 1);
    EXPECT_EQ(target.getParameter(0), 0.3f);
    EXPECT_EQ(target.getParameter(2), 0.6f);
    // Saving the target again compares the rows of the other banks too, which getParameter does
    // not reach.
    EXPECT_EQ(save(target), chunk);
    // Bank 1 differs from bank 0 in parameters 0, 1 and 3; the global one changed too.
    EXPECT_EQ(target.updates.countOf(UPDATE_PARAMETER), 4u);
}

// Three bytes cannot hold the bank word with which even the shortest chunk begins. A refusal must
// not touch the values, the log or the counter.
TEST(EffectState, TooShortChunkIsRefusedAndChangesNothing) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.updates.clear();
    const int32_t counter = effect.getUpdateCounter();
    const std::vector<uint8_t> before = save(effect);
    EXPECT_FALSE(restore(effect, {0x00, 0x00, 0x01}));
    EXPECT_FALSE(restore(effect, {}));
    // A null pointer is refused even when the size claims there is data.
    EXPECT_FALSE(effect.restoreState(nullptr, 100, false));
    EXPECT_EQ(save(effect), before);
    EXPECT_EQ(effect.updates.count, 0u);
    EXPECT_EQ(effect.getUpdateCounter(), counter);
}

TEST(EffectState, ShortTaggedChunkIsReadUntagged) {
    RecordingEffect effect(filterLikeParameters(), 1, 0);
    ChunkBuilder chunk;
    // Five words are one short of the header, so the chunk counts as untagged. The tag is then
    // taken for the bank word and, being out of range, selects bank 0. The other four words fill
    // the four parameters.
    chunk.word(0x506D7472).word(0).integer(0x38).integer(4).integer(1);  // 20 bytes
    ASSERT_TRUE(restore(effect, chunk.bytes));
    EXPECT_EQ(effect.getBank(), 0);
    // The header words after the tag become values: tiny positive denormals.
    const uint32_t words[4] = {0, 0x38, 4, 1};
    for (int32_t i = 0; i < 4; ++i) {
        float expected;
        // Copies the bits into a float without converting the number. 0x38 becomes 56 * 2^-149,
        // which must not be flushed to zero on the way.
        std::memcpy(&expected, &words[i], 4);
        EXPECT_EQ(effect.getParameter(i), expected) << i;
    }
}

// The header claims 200 bytes while the data has 40, so the entry is ignored and parameter 3 keeps
// 1.0 in bank 2. The restore still succeeds: it selects the bank, reports four parameters and
// advances the counter by one.
TEST(EffectState, StatedSizeBeyondDataSelectsBankOnly) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    CallbackRecorder recorder;
    effect.setCallback(&recorder, CallbackRecorder::record);
    ChunkBuilder chunk;
    chunk.header(200, 1, 3, 2).entry(3, {0.0f, 0.0f, 0.0f});
    const int32_t counter = effect.getUpdateCounter();
    ASSERT_TRUE(restore(effect, chunk.bytes, true));
    EXPECT_EQ(effect.getBank(), 2);
    EXPECT_EQ(effect.stored(2, 3), 1.0f);
    EXPECT_EQ(recorder.calls.countOf(CALLBACK_PARAMETER_CHANGED), 4u);
    EXPECT_EQ(effect.getUpdateCounter(), counter + 1);
}

TEST(EffectState, NotifySendsEveryParameterEvenWhenUnchanged) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    CallbackRecorder recorder;
    effect.setCallback(&recorder, CallbackRecorder::record);
    // The chunk is the effect's own state, so no value changes. With notification on, the
    // callbacks come anyway, in index order.
    ASSERT_TRUE(restore(effect, save(effect), true));
    std::vector<Event> expected;
    for (int32_t i = 0; i < 4; ++i) {
        expected.push_back({CALLBACK_PARAMETER_CHANGED, i, effect.getParameter(i)});
    }
    EXPECT_EQ(recorder.calls.list(), expected);
}

struct BankWordCase {
    int32_t word;
    int32_t bank;
};

class BankWordCases : public ::testing::TestWithParam<BankWordCase> {};

// The same bank word is tried in a tagged header and as the whole of an untagged chunk, since both
// forms must treat it alike.
TEST_P(BankWordCases, OutOfRangeBankSelectsBankZero) {
    const BankWordCase c = GetParam();
    for (bool tagged : {true, false}) {
        RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
        // Starts from bank 1 so that a result of bank 0 can only come from the restore.
        effect.setBank(1, false);
        ChunkBuilder chunk;
        if (tagged) {
            chunk.header(24, 0, 3, c.word);
        } else {
            chunk.integer(c.word);
        }
        ASSERT_TRUE(restore(effect, chunk.bytes));
        EXPECT_EQ(effect.getBank(), c.bank) << (tagged ? "tagged" : "untagged");
        EXPECT_EQ(effect.stored(1, 0), 0.5f);  // no values were read
    }
}

// 3 is the first number past the three banks. It falls back to bank 0 and is not cut to the last
// bank.
INSTANTIATE_TEST_SUITE_P(EffectWords, BankWordCases,
                         ::testing::Values(BankWordCase{0, 0}, BankWordCase{2, 2},
                                           BankWordCase{3, 0}, BankWordCase{-1, 0},
                                           BankWordCase{0x7FFFFFFF, 0}));

TEST(EffectState, EntriesAreFoundByIndexOrLookedUpById) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    ChunkBuilder chunk;
    // Small IDs are taken as indices, so entry 0 reaches parameter 0 although that parameter's own
    // ID is a four-character code. Larger or negative ones go through the ID lookup.
    chunk.header(24 + 6 * 16, 6, 3, 0)
        .entry(fourCC('B', 'B', 'B', 'B'), {0.1f, 0.2f, 0.3f})  // looked up: index 2
        .entry(3, {0.0f, 0.5f, 0.75f})                          // index 3 directly
        .entry(4, {0.9f, 0.9f, 0.9f})                           // no index 4: skipped
        .entry(70000, {0.9f, 0.9f, 0.9f})                       // unknown ID: skipped
        .entry(-7, {0.9f, 0.9f, 0.9f})                          // unknown ID: skipped
        .entry(0, {-0.5f, 1.5f, NaN});                          // clamped; NaN keeps
    const std::vector<uint8_t> before = save(effect);
    ASSERT_TRUE(restore(effect, chunk.bytes));
    // Rows are banks, columns are parameters. Column 0 shows -0.5 raised to 0, 1.5 lowered to 1
    // and the NaN leaving the default 0.75. Column 1 had no entry and keeps its defaults.
    const float expected[3][4] = {
        {0.0f, 0.0f, 0.1f, 0.0f}, {1.0f, 1.0f, 0.2f, 0.5f}, {0.75f, 0.0f, 0.3f, 0.75f}};
    for (int32_t bank = 0; bank < 3; ++bank) {
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(effect.stored(bank, i), expected[bank][i]) << bank << "," << i;
        }
    }
}

// 65535 is the last number read as an index. Parameter 0 has it as its ID but still cannot be
// reached, while 65536 is looked up and finds parameter 1.
TEST(EffectState, IdsUpTo65535AreIndicesAndLargerOnesAreLookedUp) {
    RecordingEffect effect({{65535, 1, 0, {0.5f}}, {65536, 1, 0, {0.5f}}}, 1, 0);
    ChunkBuilder chunk;
    chunk.header(24 + 2 * 8, 2, 1, 0).entry(65535, {0.0f}).entry(65536, {1.0f});
    ASSERT_TRUE(restore(effect, chunk.bytes));
    EXPECT_EQ(effect.getParameter(0), 0.5f);  // read as index 65535: no such parameter
    EXPECT_EQ(effect.getParameter(1), 1.0f);
}

// setParameter would snap 0.3 on this two-step parameter to 0. A restore only limits values to 0
// to 1, so code that reads a stepped value must cope with one between steps.
TEST(EffectState, RestoreDoesNotSnapSteppedValues) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    ChunkBuilder chunk;
    chunk.header(24 + 16, 1, 3, 0).entry(1, {0.3f, 0.3f, 0.3f});
    ASSERT_TRUE(restore(effect, chunk.bytes));
    EXPECT_EQ(effect.getParameter(1), 0.3f);
}

TEST(EffectState, ChunkWithMoreBanksFillsOwnBanksAndKeepsPace) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    ChunkBuilder chunk;
    // With five banks an entry takes 4 + 5 * 4 = 24 bytes. The values for banks 3 and 4 have no
    // row here but must be stepped over, or the bits of 0.4 would be read as the next ID.
    chunk.header(24 + 2 * 24, 2, 5, 1)
        .entry(0, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f})
        .entry(3, {0.6f, 0.7f, 0.8f, 0.9f, 1.0f});
    ASSERT_TRUE(restore(effect, chunk.bytes));
    EXPECT_EQ(effect.getBank(), 1);
    const float expected0[3] = {0.1f, 0.2f, 0.3f}, expected3[3] = {0.6f, 0.7f, 0.8f};
    for (int32_t bank = 0; bank < 3; ++bank) {
        EXPECT_EQ(effect.stored(bank, 0), expected0[bank]);
        EXPECT_EQ(effect.stored(bank, 3), expected3[bank]);
    }
}

// One entry for one bank changes a single stored value. Banks and parameters that the chunk does
// not mention keep what they had and are not reset.
TEST(EffectState, ChunkWithFewerBanksAndEntriesKeepsTheRest) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    ChunkBuilder chunk;
    chunk.header(24 + 8, 1, 1, 0).entry(0, {0.0f});
    ASSERT_TRUE(restore(effect, chunk.bytes));
    EXPECT_EQ(effect.stored(0, 0), 0.0f);
    EXPECT_EQ(effect.stored(1, 0), 0.5f);
    EXPECT_EQ(effect.stored(2, 0), 0.75f);
    EXPECT_EQ(effect.stored(0, 3), 0.5f);
}

// The values per bank follow from the data: 16 values over 3 banks make 5 per bank, with one left
// over. Bank 1 therefore starts at 5 / 16. Stepping by the effect's own four parameters would
// start it at 4 / 16.
TEST(EffectState, UntaggedLayoutReadsBankAfterBank) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    // 3 banks of 5 values: the fifth value of each bank has no parameter.
    ChunkBuilder chunk;
    chunk.integer(1);
    for (int32_t bank = 0; bank < 3; ++bank) {
        // Sixteenths are exact in a float and the largest is 14 / 16, so neither rounding nor
        // clamping can disturb the comparison.
        for (int32_t i = 0; i < 5; ++i) chunk.value(static_cast<float>(bank * 5 + i) / 16.0f);
    }
    chunk.word(0x3F000000);  // a trailing partial bank's worth is ignored
    ASSERT_TRUE(restore(effect, chunk.bytes));
    EXPECT_EQ(effect.getBank(), 1);
    for (int32_t bank = 0; bank < 3; ++bank) {
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(effect.stored(bank, i), static_cast<float>(bank * 5 + i) / 16.0f);
        }
    }
}

TEST(EffectState, UntaggedLayoutWithFewValuesKeepsTheRest) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    ChunkBuilder chunk;
    // Six values over three banks give two per bank, so only parameters 0 and 1 are written. 2.0
    // is clamped to 1.0.
    chunk.integer(0).value(0.0f).value(2.0f).value(0.0f).value(2.0f).value(0.0f).value(2.0f);
    ASSERT_TRUE(restore(effect, chunk.bytes));
    for (int32_t bank = 0; bank < 3; ++bank) {
        EXPECT_EQ(effect.stored(bank, 0), 0.0f);
        EXPECT_EQ(effect.stored(bank, 1), 1.0f);
        EXPECT_EQ(effect.stored(bank, 3), standardParameters()[3].defaults[bank]);
    }
}

// The first three numbers go into the header as they are, while the fourth says how much data
// really follows. The test compares the two.
struct HostileCase {
    const char* name;
    int32_t total;
    int32_t entries;
    int32_t banks;
    int32_t wholeEntriesGiven;  // entries of 3 values each actually in the data
    int32_t entriesApplied;
};

class HostileHeaderCases : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileHeaderCases, NeverReadsPastTheDataAndKeepsWholeEntries) {
    const HostileCase c = GetParam();
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    ChunkBuilder chunk;
    chunk.header(c.total, c.entries, c.banks, 0);
    for (int32_t n = 0; n < c.wholeEntriesGiven; ++n) chunk.entry(n, {0.0625f, 0.0625f, 0.0625f});
    // The extra ID has no values behind it. It must neither be applied nor cause a read beyond the
    // data.
    chunk.word(0);  // a torn entry: only an ID
    ASSERT_TRUE(restore(effect, chunk.bytes));
    for (int32_t i = 0; i < 4; ++i) {
        const bool applied = i < c.entriesApplied;
        // No bank 2 default equals 0.0625, so this value marks an applied entry. It is also the
        // last value of the entry, so the whole entry must have been read.
        EXPECT_EQ(effect.stored(2, i) == 0.0625f, applied) << i;
    }
}

// The data limits a huge entry count, and a stated total that is too small or negative does not
// hold entries back. A total beyond the data blocks them. Bank count -1 would make an entry 4 - 4
// = 0 bytes long, and 0x3FFFFFFF would make it 4 + 4 * 0x3FFFFFFF = 2^32, which is 0 in 32 bits.
// Neither may lead to an entry being applied.
INSTANTIATE_TEST_SUITE_P(
    EffectHeaders, HostileHeaderCases,
    ::testing::Values(HostileCase{"Honest", 24 + 2 * 16, 2, 3, 2, 2},
                      HostileCase{"HugeEntryCount", 24, 0x7FFFFFFF, 3, 2, 2},
                      HostileCase{"NegativeEntryCount", 24, -3, 3, 2, 0},
                      HostileCase{"NegativeTotal", -100, 3, 3, 2, 2},
                      HostileCase{"MinimumTotal", std::numeric_limits<int32_t>::min(), 4, 3, 3, 3},
                      HostileCase{"HugeBankCount", 24, 2, 0x7FFFFFFF, 2, 0},
                      HostileCase{"BankCountMinusOne", 24, 2, -1, 2, 0},
                      HostileCase{"NegativeBankCount", 24, 2, std::numeric_limits<int32_t>::min(),
                                  2, 0},
                      HostileCase{"EntryBytesOverflow32Bits", 24, 1, 0x3FFFFFFF, 2, 0},
                      HostileCase{"TotalAtIntMax", 0x7FFFFFFF, 2, 3, 2, 0}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Callbacks report all four parameters, but updates go out only for values that differ from those
// last applied. The global one still reads 0.125 from row 0, so its own row 1 value, 0.875, stays
// unused.
TEST(EffectBanks, SetBankSelectsAndReportsNewValues) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    CallbackRecorder recorder;
    effect.setCallback(&recorder, CallbackRecorder::record);
    effect.updates.clear();
    effect.setBank(1, true);
    EXPECT_EQ(effect.getBank(), 1);
    EXPECT_EQ(recorder.calls.list(), (std::vector<Event>{{CALLBACK_PARAMETER_CHANGED, 0, 0.5f},
                                                         {CALLBACK_PARAMETER_CHANGED, 1, 1.0f},
                                                         {CALLBACK_PARAMETER_CHANGED, 2, 0.125f},
                                                         {CALLBACK_PARAMETER_CHANGED, 3, 0.25f}}));
    // The global parameter did not change, so it is not pushed again.
    EXPECT_EQ(effect.updates.list(), (std::vector<Event>{{UPDATE_PARAMETER, 0, 0.0f},
                                                         {UPDATE_PARAMETER, 1, 0.0f},
                                                         {UPDATE_PARAMETER, 3, 0.0f}}));
}

TEST(EffectBanks, OutOfRangeBankDoesNothing) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    const int32_t counter = effect.getUpdateCounter();
    effect.updates.clear();
    // 3 is one past the last bank. Unlike setParameter with a bad index, a bad bank does not even
    // advance the counter.
    for (int32_t bank : {-1, 3, 100}) effect.setBank(bank, true);
    EXPECT_EQ(effect.getBank(), 0);
    EXPECT_EQ(effect.getUpdateCounter(), counter);
    EXPECT_EQ(effect.updates.count, 0u);
}

TEST(EffectBanks, PasteCopiesNonGlobalValuesAndRecordsUndoPoint) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, EFFECT_UNDO);
    // The copy is taken from bank 0, whose values are then pasted into bank 2.
    effect.copyBank();
    effect.setBank(2, false);
    // Bank 0 holds 0.125 here by default, so a paste that wrongly included the global parameter
    // would undo this 0.4.
    effect.setParameter(2, 0.4f, false, false);
    effect.pasteBank(false);
    EXPECT_EQ(effect.undoPoints(), 1);
    EXPECT_EQ(effect.getParameter(0), 0.25f);
    EXPECT_EQ(effect.getParameter(1), 0.0f);
    EXPECT_EQ(effect.getParameter(2), 0.4f);  // global: left alone
    EXPECT_EQ(effect.getParameter(3), 0.5f);
    // The undo point must be recorded before the paste writes, or undo could not bring back bank
    // 2's 0.75 and 1.0.
    effect.undoState(false);
    EXPECT_EQ(effect.getParameter(0), 0.75f);
    EXPECT_EQ(effect.getParameter(3), 1.0f);
}

// Without a copied bank the paste must stop before it records an undo point, or the user would
// have a step that changes nothing.
TEST(EffectBanks, PasteBeforeCopyDoesNothing) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, EFFECT_UNDO);
    const std::vector<uint8_t> before = save(effect);
    const int32_t counter = effect.getUpdateCounter();
    effect.pasteBank(true);
    EXPECT_EQ(save(effect), before);
    EXPECT_EQ(effect.undoPoints(), 0);
    EXPECT_EQ(effect.getUpdateCounter(), counter);
}

TEST(EffectBanks, ResetRestoresDefaultsOfCurrentBankWithoutUndoPoint) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, EFFECT_UNDO);
    CallbackRecorder recorder;
    effect.setCallback(&recorder, CallbackRecorder::record);
    effect.setBank(1, false);
    // Edits made in bank 1 change its row, except that the global value goes to row 0. All four
    // are moved away from their bank 1 defaults.
    for (int32_t i = 0; i < 4; ++i) effect.setParameter(i, 0.0f, false, false);
    effect.setParameter(2, 0.0f, false, false);
    recorder.calls.clear();
    effect.resetBank(true);
    EXPECT_EQ(effect.getParameter(0), 0.5f);
    EXPECT_EQ(effect.getParameter(1), 1.0f);
    EXPECT_EQ(effect.getParameter(2), 0.0f);  // global: left alone
    EXPECT_EQ(effect.getParameter(3), 0.25f);
    EXPECT_EQ(effect.stored(0, 0), 0.25f);  // other banks untouched
    // Three callbacks and not four, because the global parameter is neither reset nor reported.
    EXPECT_EQ(recorder.calls.countOf(CALLBACK_PARAMETER_CHANGED), 3u);
    EXPECT_EQ(effect.undoPoints(), 0);
}

// Fractions of 64 are exact in a float, and the largest used, 33 / 64, is below 1, so each mark
// compares exactly and is not clamped.
float stateMark(int32_t k) {
    return static_cast<float>(k) / 64.0f;
}

TEST(EffectUndo, RingKeeps32StatesAndUndoesThemInReverse) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, EFFECT_UNDO);
    // Stores 33 states in a ring of 32, so mark 0 is overwritten and mark 1 becomes the oldest.
    for (int32_t k = 0; k <= 32; ++k) {
        effect.setParameter(0, stateMark(k), false, false);
        effect.rememberState();
    }
    // Mark 33 is current but not remembered by the test. The first undo has to keep it, or the
    // redo loop below could not end at 33.
    effect.setParameter(0, stateMark(33), false, false);
    EXPECT_EQ(effect.undoPoints(), 32);
    for (int32_t k = 32; k >= 1; --k) {
        effect.undoState(false);
        ASSERT_EQ(effect.getParameter(0), stateMark(k));
    }
    effect.undoState(false);  // the oldest state was overwritten: nothing happens
    EXPECT_EQ(effect.getParameter(0), stateMark(1));
    // Redo steps forward through the same states. The first undone step leads from mark 1 to 2,
    // the last from 32 to 33.
    for (int32_t k = 2; k <= 33; ++k) {
        effect.redoState(false);
        ASSERT_EQ(effect.getParameter(0), stateMark(k));
    }
    effect.redoState(false);
    EXPECT_EQ(effect.getParameter(0), stateMark(33));
}

TEST(EffectUndo, NewStepAfterUndoDiscardsRedo) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, EFFECT_UNDO);
    effect.setParameter(0, 0.1f, false, false);
    effect.rememberState();
    effect.setParameter(0, 0.2f, false, false);
    effect.rememberState();
    effect.setParameter(0, 0.3f, false, false);
    effect.undoState(false);
    EXPECT_EQ(effect.getParameter(0), 0.2f);
    effect.setParameter(0, 0.4f, false, false);
    // After the undo only the 0.1 step is left, so this one takes the place of the old 0.2. That
    // makes two points, and the way forward to 0.3 is gone.
    effect.rememberState();
    EXPECT_EQ(effect.undoPoints(), 2);
    effect.redoState(false);
    EXPECT_EQ(effect.getParameter(0), 0.4f);
    // The step was remembered with 0.4 already set, so undoing it shows no change. The next undo
    // reaches 0.1.
    effect.undoState(false);
    EXPECT_EQ(effect.getParameter(0), 0.4f);  // the new step holds 0.4
    effect.undoState(false);
    EXPECT_EQ(effect.getParameter(0), 0.1f);
}

// The selected bank belongs to the remembered state, so undo returns to bank 0 as well as to the
// old global value.
TEST(EffectUndo, UndoRestoresBanksAndSelectionAndNotifies) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, EFFECT_UNDO);
    CallbackRecorder recorder;
    effect.setCallback(&recorder, CallbackRecorder::record);
    effect.rememberState();
    effect.setBank(2, false);
    effect.setParameter(2, 0.0f, false, false);
    recorder.calls.clear();
    effect.undoState(true);
    EXPECT_EQ(effect.getBank(), 0);
    EXPECT_EQ(effect.getParameter(2), 0.125f);
    EXPECT_EQ(recorder.calls.countOf(CALLBACK_PARAMETER_CHANGED), 4u);
    // Works only because undo kept the state it left, with bank 2 selected and the global value at
    // 0.0.
    effect.redoState(false);
    EXPECT_EQ(effect.getBank(), 2);
    EXPECT_EQ(effect.getParameter(2), 0.0f);
}

TEST(EffectUndo, FreshHistoryHasNothingToUndoOrRedo) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, EFFECT_UNDO);
    // setParameter records no undo point by itself, so the edit to 0.9 cannot be undone here.
    effect.setParameter(0, 0.9f, false, false);
    const std::vector<uint8_t> before = save(effect);
    effect.updates.clear();
    effect.undoState(true);
    effect.redoState(true);
    EXPECT_EQ(save(effect), before);
    EXPECT_EQ(effect.updates.count, 0u);
    EXPECT_EQ(effect.undone(), 0);
}

// Without the flag, rememberState and undoState are harmless calls: the value stays at the last
// edit, 0.1.
TEST(EffectUndo, WithoutUndoFlagNothingIsRecorded) {
    RecordingEffect effect(standardParameters(), STANDARD_BANKS, 0);
    effect.setParameter(0, 0.9f, false, false);
    effect.rememberState();
    effect.setParameter(0, 0.1f, false, false);
    effect.undoState(false);
    EXPECT_EQ(effect.getParameter(0), 0.1f);
    EXPECT_EQ(effect.undoPoints(), 0);
}

}  // namespace

namespace {

// The untagged layout shares its values out over the banks, so a count of 0 would leave nothing to
// divide by. Taken as one bank, the two values go to the two parameters.
TEST(EffectBanks, ZeroBanksAreTakenAsOneSoUntaggedChunksStillRead) {
    RecordingEffect effect({{0, 1, 0, {0.5f}}, {1, 1, 0, {0.5f}}}, 0, 0);
    EXPECT_EQ(effect.getBankCount(), 1);
    ChunkBuilder chunk;
    chunk.integer(0).value(0.25f).value(0.75f);
    ASSERT_TRUE(restore(effect, chunk.bytes));
    EXPECT_EQ(effect.getParameter(0), 0.25f);
    EXPECT_EQ(effect.getParameter(1), 0.75f);
    // The 24-byte header plus two entries of two 4-byte words, an ID and one value: 24 + 16 = 40.
    EXPECT_EQ(effect.getStateSize(), 24 + 2 * 4 * 2);
}

}  // namespace
