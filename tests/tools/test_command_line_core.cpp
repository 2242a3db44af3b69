// SPDX-License-Identifier: ISC
// The command line's parts: parameter settings, texts as plug-ins show
// them, spelling hints, libsndfile's messages, the progress line and the
// median of a benchmark.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArgumentScanner.h"
#include "AudioFile.h"
#include "Benchmark.h"
#include "Commands.h"
#include "OptionTable.h"
#include "ParameterSetting.h"
#include "ParameterText.h"
#include "ProgressBar.h"
#include "Spelling.h"
#include "UsageError.h"

using namespace vodrin::render;

namespace {

struct SettingCase {
    const char* text;
    const char* name;
    bool byText;
    float value;        // when not by text
    const char* shown;  // when by text
};

class ToolsParameterSetting : public ::testing::TestWithParam<SettingCase> {};

// A number from 0 to 1 stays normalised; anything else is the plug-in's text.
TEST_P(ToolsParameterSetting, ReadsTheValueOrTheText) {
    const SettingCase& c = GetParam();
    const ParameterSetting s = parseParameterSetting(c.text);
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(s.byText, c.byText);
    if (c.byText) {
        EXPECT_EQ(s.text, c.shown);
    } else {
        EXPECT_EQ(s.value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsParameterSetting,
    ::testing::Values(SettingCase{"EQ Gain=0.3", "EQ Gain", false, 0.3f, ""},
                      SettingCase{"EQ Gain=1", "EQ Gain", false, 1.0f, ""},
                      SettingCase{"EQ Gain=6.0 dB", "EQ Gain", true, 0.0f, "6.0 dB"},
                      SettingCase{"EQ Freq=230 Hz", "EQ Freq", true, 0.0f, "230 Hz"},
                      SettingCase{"Active=Off", "Active", true, 0.0f, "Off"},
                      SettingCase{"EQ Gain:=6", "EQ Gain", true, 0.0f, "6"},
                      SettingCase{"EQ Gain:=0.3", "EQ Gain", true, 0.0f, "0.3"},
                      SettingCase{"a=b=1", "a=b", false, 1.0f, ""},
                      SettingCase{"Mode=-inf dB", "Mode", true, 0.0f, "-inf dB"}));

TEST(ToolsParameterSetting, RefusesWhatMeansNothing) {
    for (const char* text :
         {"Gain", "=0.5", "Gain=", "Gain=1.5", "Gain=-0.1", "Gain=nan", "Gain:="}) {
        EXPECT_THROW(parseParameterSetting(text), UsageError) << text;
    }
    try {
        parseParameterSetting("EQ Gain=6");
        FAIL();
    } catch (const UsageError& error) {
        EXPECT_NE(std::string(error.what()).find("\"EQ Gain:=6\""), std::string::npos)
            << error.what();
    }
}

struct ShownCase {
    const char* display;
    const char* label;
    const char* wanted;
    bool matches;
};

class ToolsShownText : public ::testing::TestWithParam<ShownCase> {};

// A wanted text matches a shown one when it names the same number to the
// shown precision, in the same unit or a k/m multiple of it, or the same words.
TEST_P(ToolsShownText, MatchesAtTheShownPrecision) {
    const ShownCase& c = GetParam();
    EXPECT_EQ(showsText(readShownText(c.display, c.label), readShownText(c.wanted, "")), c.matches)
        << c.display << " " << c.label << " vs " << c.wanted;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsShownText,
    ::testing::Values(
        ShownCase{"6.0", "dB", "6 dB", true}, ShownCase{"6.0", "dB", "6.0dB", true},
        ShownCase{"6.0", "dB", "6.04 dB", true}, ShownCase{"6.0", "dB", "6.06 dB", false},
        ShownCase{"6.0", "dB", "6", true}, ShownCase{"6.0", "dB", "6 Hz", false},
        ShownCase{"-6.0", "dB", "-6 dB", true}, ShownCase{"2200.0", "Hz", "2.2 kHz", true},
        ShownCase{"2.20 kHz", "", "2200 Hz", true}, ShownCase{"250", "ms", "0.25 s", true},
        ShownCase{"250", "ms", "0.25 kHz", false}, ShownCase{"230", "Hz", "231 Hz", false},
        ShownCase{"On", "", "on", true}, ShownCase{"Low  Cut", "", "low cut", true},
        ShownCase{"Off", "", "On", false}, ShownCase{"-inf", "dB", "-inf dB", true},
        ShownCase{"12", "%", "12 %", true}));

struct DistanceCase {
    const char* a;
    const char* b;
    int distance;
};

class ToolsSpelling : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(ToolsSpelling, CountsEdits) {
    EXPECT_EQ(editDistance(GetParam().a, GetParam().b), GetParam().distance);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsSpelling,
                         ::testing::Values(DistanceCase{"params", "params", 0},
                                           DistanceCase{"paramss", "params", 1},
                                           DistanceCase{"screnshot", "screenshot", 1},
                                           DistanceCase{"respnose", "response", 1},  // a swap
                                           DistanceCase{"info", "chunk", 5},
                                           DistanceCase{"", "abc", 3}));

TEST(ToolsSpelling, SuggestsOnlyLikelyTypos) {
    const std::vector<std::string> commands = {"render",     "info",     "params", "chunk",
                                               "screenshot", "response", "bench"};
    EXPECT_EQ(nearestWord("infoo", commands), "info");
    EXPECT_EQ(nearestWord("Bench", commands), "bench");
    EXPECT_EQ(nearestWord("bench", commands), "");  // nothing to correct
    EXPECT_EQ(nearestWord("xyz", commands), "");    // too short to guess
    EXPECT_EQ(nearestWord("frobnicate", commands), "");
}

struct ReasonCase {
    const char* message;
    const char* reason;
};

class ToolsSoundFileReason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ToolsSoundFileReason, BecomesAClauseOfOurs) {
    EXPECT_EQ(soundFileReason(GetParam().message), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsSoundFileReason,
    ::testing::Values(
        ReasonCase{"System error : No such file or directory.", "No such file or directory"},
        ReasonCase{"System error : No space left on device.", "No space left on device"},
        ReasonCase{"Error : flac decoder lost sync.", "flac decoder lost sync"},
        ReasonCase{"Format not recognised.", "Format not recognised"},
        ReasonCase{"", "unknown error"}, ReasonCase{nullptr, "unknown error"}));

// Each line fits its terminal: one column is kept free, the bar shrinks,
// then only the percentage is left, then nothing.
TEST(ToolsProgressLine, FitsTheColumns) {
    struct Case {
        int percent, columns;
        const char* line;
    };
    for (const Case& c : {Case{50, 80, "[####################--------------------]  50%"},
                          Case{100, 20, "[############] 100%"}, Case{0, 14, "[------]   0%"},
                          Case{42, 13, "[##---]  42%"}, Case{42, 12, " 42%"}, Case{42, 5, " 42%"},
                          Case{42, 4, ""}}) {
        const std::string line = progressLine(c.percent, c.columns);
        EXPECT_EQ(line, c.line) << c.columns;
        EXPECT_LT(static_cast<int>(line.size()), c.columns);
    }
}

TEST(ToolsBenchmark, MedianAndRealtimeFactor) {
    EXPECT_EQ(medianOf({3.0, 1.0, 2.0}), 2.0);
    EXPECT_EQ(medianOf({4.0, 1.0, 3.0, 2.0}), 2.5);
    EXPECT_EQ(medianOf({7.0}), 7.0);
    EXPECT_TRUE(std::isnan(medianOf({})));
    // A millisecond for each frame of a 1000 Hz signal is real time exactly.
    EXPECT_DOUBLE_EQ(realtimeFactor(1e6, 1000.0), 1.0);
    EXPECT_DOUBLE_EQ(realtimeFactor(25.0, 40000.0), 1000.0);
}

const OptionTable& sampleTable() {
    static const OptionTable table = {
        {"-o", "--output", "FILE", "where it goes"},
        {nullptr, "--double", nullptr, "two lines\nof help"},
        {nullptr, "--a-very-long-option", "VALUE", "its help"},
        {nullptr, "--secret", "N", nullptr},
    };
    return table;
}

// The help starts in column 26, continuation lines too; a name too wide for
// that puts its help on the next line; an unlisted option is left out.
TEST(ToolsOptionTable, FormatsOneLinePerListedOption) {
    EXPECT_EQ(formatOptions(sampleTable()), "  -o, --output FILE       where it goes\n"
                                            "      --double            two lines\n"
                                            "                          of help\n"
                                            "      --a-very-long-option VALUE\n"
                                            "                          its help\n");
}

TEST(ToolsOptionTable, HintsNameOnlyListedOptions) {
    EXPECT_EQ(listedOptionNames(sampleTable()),
              (std::vector<std::string>{"--output", "--double", "--a-very-long-option"}));
}

// Scans `words` (after a command name) with the sample table and answers
// the options and positional words it saw, values read for the valued ones.
std::vector<std::string> scan(std::vector<std::string> words) {
    std::vector<char*> argv = {const_cast<char*>("cmd")};
    for (std::string& word : words) argv.push_back(word.data());
    ArgumentScanner args(static_cast<int>(argv.size()), argv.data(), sampleTable());
    std::vector<std::string> seen;
    while (args.next()) {
        const OptionEntry* option =
            args.isOption() ? findOption(sampleTable(), args.word()) : nullptr;
        const bool valued = option != nullptr && option->valueName != nullptr;
        seen.push_back(valued ? args.word() + ":" + args.value() : args.word());
    }
    return seen;
}

struct ScanCase {
    std::vector<std::string> words;
    std::vector<std::string> seen;
};

class ToolsTableScanner : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ToolsTableScanner, TakesTheTablesOptions) {
    EXPECT_EQ(scan(GetParam().words), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsTableScanner,
    ::testing::Values(ScanCase{{"-o", "x.wav", "in.wav"}, {"-o:x.wav", "in.wav"}},
                      ScanCase{{"--output=x.wav", "--double"}, {"--output:x.wav", "--double"}},
                      // A value that looks like an option is the value.
                      ScanCase{{"--secret", "-3"}, {"--secret:-3"}},
                      ScanCase{{"--", "--nothing"}, {"--nothing"}},
                      // A short option's value may follow it in the same word.
                      ScanCase{{"-ox.wav", "-"}, {"-o:x.wav", "-"}}, ScanCase{{"-o-"}, {"-o:-"}}));

// A single-valued option met twice, in any spelling, is a mistake; a flag is not.
TEST(ToolsTableScanner, RefusesASingleValuedOptionGivenTwice) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"-o", "a", "-o", "b"},
          std::vector<std::string>{"-oa", "--output=b"},
          std::vector<std::string>{"--output", "a", "in.wav", "-ob"}}) {
        try {
            scan(words);
            FAIL() << words.front() << " accepted twice";
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), "--output is given twice; give it once");
        }
    }
    EXPECT_EQ(scan({"--double", "--double"}), (std::vector<std::string>{"--double", "--double"}));
}

// The tool finds the command word behind options by whether an option takes
// a value; that must not depend on which command's table is asked.
TEST(ToolsCommandTables, AnOptionTakesAValueInEveryCommandOrInNone) {
    std::map<std::string, bool> valued;
    for (const Subcommand& command : subcommands()) {
        if (command.options == nullptr) continue;
        for (const OptionEntry& option : command.options())
            for (const char* name : {option.shortName, option.longName}) {
                if (name == nullptr) continue;
                const bool takesValue = option.valueName != nullptr;
                const auto [at, added] = valued.emplace(name, takesValue);
                EXPECT_EQ(at->second, takesValue) << name << " in " << command.name;
            }
    }
}

struct CommandWordCase {
    std::vector<std::string> words;
    int index;  // of the command word in argv, -1 for none
};

class ToolsCommandWord : public ::testing::TestWithParam<CommandWordCase> {};

TEST_P(ToolsCommandWord, IsFoundBehindOptionsAndTheirValues) {
    std::vector<std::string> words = GetParam().words;
    words.insert(words.begin(), "vodrin-render");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    EXPECT_EQ(commandWordIndex(static_cast<int>(argv.size()), argv.data()), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsCommandWord,
    ::testing::Values(CommandWordCase{{"info", "-p", "x.so"}, 1},
                      CommandWordCase{{"-p", "x.so", "info"}, 3},
                      // "info" as the value of -o is a file name, not the command.
                      CommandWordCase{{"-o", "info", "params", "x.so"}, 3},
                      CommandWordCase{{"-px.so", "--rate=48000", "-q", "chunk"}, 4},
                      CommandWordCase{{"-p", "x.so", "in.wav", "info"}, -1},
                      CommandWordCase{{"--", "info"}, -1}, CommandWordCase{{}, -1}));

TEST(ToolsTableScanner, RefusesAnOptionNotInTheTable) {
    try {
        scan({"in.wav", "--outptu", "x"});
        FAIL() << "--outptu accepted";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), "unknown option --outptu; did you mean --output?");
    }
}

// An unlisted option is taken but never offered as a spelling hint.
TEST(ToolsTableScanner, NeverHintsAnUnlistedOption) {
    try {
        scan({"--secrte", "1"});
        FAIL() << "--secrte accepted";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), "unknown option --secrte");
    }
}

TEST(ToolsTableScanner, AListedOptionLeftUnreadIsAProgramFault) {
    std::vector<std::string> words = {"cmd", "--double"};
    std::vector<char*> argv = {words[0].data(), words[1].data()};
    ArgumentScanner args(2, argv.data(), sampleTable());
    ASSERT_TRUE(args.next());
    EXPECT_THROW(args.unhandledOption(), std::logic_error);
}

}  // namespace
