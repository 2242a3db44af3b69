// SPDX-License-Identifier: ISC
// Every command's --help: its own usage, listing exactly the options the
// command takes, and the general help pointing to them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ToolTestSupport.h"

using tooltest::contains;
using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::runRender;

namespace {

// True when a line of `help` lists `option` as an option line does:
// "  -r, --rate HZ ..." or "      --double ...".
bool listsOption(const std::string& help, const std::string& option) {
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        size_t start = line.find_first_not_of(' ');
        // Lines that are empty, all spaces or start in column zero can't be option lines, so
        // headings and the usage line are passed over.
        if (start == std::string::npos || start == 0) continue;
        // A line that opens with a short name is matched by its long one: for "  -r, --rate HZ"
        // start moves from 2 to 6.
        if (line.compare(start, 1, "-") == 0 && line.compare(start, 2, "--") != 0)
            start = line.find("--", start);  // past "-r, "
        // The npos test has to come first, since compare throws std::out_of_range for a position
        // past the end. A short-only option line gets here with npos.
        if (start == std::string::npos || line.compare(start, option.size(), option) != 0) continue;
        const size_t after = start + option.size();
        // The name must end here, or a longer option would pass for a shorter one: "--rate" must
        // not be found in a line for "--rates".
        if (after == line.size() || line[after] == ' ') return true;
    }
    return false;
}

// One command and the options its help is held to. The tests look for a foreign name anywhere in
// the help, so it must not be the beginning of an own one: "--no" would be found inside
// "--no-alloc".
struct HelpCase {
    const char* command;
    std::vector<std::string> own;      // each listed, and accepted
    std::vector<std::string> foreign;  // another command's: neither listed nor accepted
};

// The table is built on the first call and shared by reference. A command added here is covered by
// every test that loops over it; the validate entry exists only in builds that define
// TOOLS_HAVE_VALIDATE.
const std::vector<HelpCase>& helpCases() {
    static const std::vector<HelpCase> cases = {
        {"render",
         {"--plugin", "--output", "--format", "--block", "--rate", "--double", "--param", "--chunk",
          "--save-chunk", "--compensate-latency", "--gain", "--normalize", "--allow-truncated",
          "--help"},
         {"--idle-ms", "--pointer", "--setting", "--repeats", "--phase"}},
        {"info",
         {"--plugin", "--rate", "--block", "--param", "--chunk", "--save-chunk", "--help"},
         {"--output", "--compensate-latency", "--gain", "--phase", "--seconds"}},
        {"params",
         {"--plugin", "--rate", "--block", "--param", "--chunk", "--save-chunk", "--help"},
         {"--output", "--double", "--normalize", "--setting", "--idle-ms"}},
        {"chunk",
         {"--plugin", "--rate", "--block", "--param", "--chunk", "--save-chunk", "--help"},
         {"--output", "--format", "--csv", "--channels", "--pointer"}},
        {"screenshot",
         {"--plugin", "--output", "--param", "--chunk", "--save-chunk", "--idle-ms", "--pointer",
          "--help"},
         {"--rate", "--block", "--setting", "--double", "--gain"}},
        {"response",
         {"--plugin", "--output", "--rate", "--length", "--setting", "--param", "--phase", "--csv",
          "--range", "--help"},
         {"--chunk", "--save-chunk", "--block", "--idle-ms", "--compensate-latency"}},
        {"bench",
         {"--plugin", "--rate", "--block", "--channels", "--seconds", "--repeats", "--double",
          "--param", "--chunk", "--help"},
         {"--save-chunk", "--output", "--setting", "--format", "--pointer"}},
#ifdef TOOLS_HAVE_VALIDATE
        {"validate",
         {"--plugin", "--strict", "--seed", "--no-alloc", "--timeout", "--only", "--help"},
         {"--param", "--output", "--rate", "--block", "--double"}},
#endif
    };
    return cases;
}

TEST(ToolsCommandHelp, EachCommandPrintsItsOwnUsage) {
    const std::string general = runRender({"--help"}).out;
    for (const HelpCase& c : helpCases()) {
        const ProcessResult r = runRender({c.command, "--help"});
        EXPECT_EQ(r.exitCode, 0) << c.command << "\n" << describe(r);
        // The command word may stand bare or in brackets, the usual mark for a word that can be
        // left out.
        EXPECT_TRUE(contains(r.out, std::string("Usage: vodrin-render ") + c.command) ||
                    contains(r.out, std::string("Usage: vodrin-render [") + c.command + "]"))
            << c.command << "\n"
            << r.out;
        EXPECT_NE(r.out, general) << c.command << " prints the general help";
    }
}

TEST(ToolsCommandHelp, ShortHelpIsTheSame) {
    // This holds only that both spellings print the same; what the text must contain is checked
    // through --help in the other tests.
    for (const HelpCase& c : helpCases())
        EXPECT_EQ(runRender({c.command, "-h"}).out, runRender({c.command, "--help"}).out)
            << c.command;
}

TEST(ToolsCommandHelp, ListsTheCommandsOwnOptions) {
    for (const HelpCase& c : helpCases()) {
        const std::string help = runRender({c.command, "--help"}).out;
        for (const std::string& option : c.own)
            EXPECT_TRUE(listsOption(help, option)) << c.command << " " << option << "\n" << help;
    }
}

TEST(ToolsCommandHelp, ListsNoOptionTheCommandRefuses) {
    for (const HelpCase& c : helpCases()) {
        const std::string help = runRender({c.command, "--help"}).out;
        // A plain substring search is stricter than listsOption: even a mention of a foreign
        // option in running text fails.
        for (const std::string& option : c.foreign)
            EXPECT_FALSE(contains(help, option)) << c.command << " " << option << "\n" << help;
    }
}

// A listed option is one the command reads: after --help (so nothing runs) it
// is at most short of its value, never unknown.
TEST(ToolsCommandHelp, AcceptsEveryOptionItLists) {
    for (const HelpCase& c : helpCases()) {
        for (const std::string& option : c.own) {
            // The option comes last, without a value, so a flag may end with 0 and an option that
            // needs a value with 2.
            const ProcessResult r = runRender({c.command, "--help", option});
            EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 2) << c.command << " " << option << "\n"
                                                            << describe(r);
            // An unknown option exits with 2 as well, so the exit code alone would not tell it
            // from a missing value; the message does.
            EXPECT_FALSE(contains(r.err, "unknown option")) << c.command << " " << describe(r);
            EXPECT_FALSE(contains(r.err, "error:")) << c.command << " " << describe(r);
        }
    }
}

TEST(ToolsCommandHelp, RefusesTheOptionsItDoesNotList) {
    for (const HelpCase& c : helpCases()) {
        for (const std::string& option : c.foreign) {
            // The "1" serves as a value. Without it, a command that did take "--setting" could
            // exit with 2 merely because the value was missing, and the test would pass wrongly.
            const ProcessResult r = runRender({c.command, "--help", option, "1"});
            EXPECT_EQ(r.exitCode, 2) << c.command << " " << option << "\n" << describe(r);
        }
    }
}

TEST(ToolsCommandHelp, GeneralHelpListsCommandsAndPointsToTheirHelp) {
    const ProcessResult r = runRender({"--help"});
    // A failed run ends the test here, as its output would make each check below fail too.
    ASSERT_EQ(r.exitCode, 0) << describe(r);
    // The spaces around the name make it match as a whole word near the line's start, so "  info "
    // is not met by "information".
    for (const HelpCase& c : helpCases())
        EXPECT_FALSE(tooltest::lineWith(r.out, std::string("  ") + c.command + " ").empty())
            << c.command << "\n"
            << r.out;
    EXPECT_TRUE(contains(r.out, "COMMAND --help")) << r.out;
    EXPECT_TRUE(listsOption(r.out, "--version")) << r.out;
}

// A usage mistake points to the help of the command it was made in.
TEST(ToolsCommandHelp, AMistakePointsToTheCommandsHelp) {
    for (const HelpCase& c : helpCases()) {
        // There is no --help here, so the mistake itself has to stop the command.
        const ProcessResult r = runRender({c.command, "--no-such-option"});
        EXPECT_EQ(r.exitCode, 2) << describe(r);
        // The pointer must be on the error stream and name the command, as in "vodrin-render info
        // --help"; a pointer to the general help is not enough.
        EXPECT_TRUE(contains(r.err, std::string("vodrin-render ") + c.command + " --help"))
            << c.command << "\n"
            << describe(r);
    }
}

}  // namespace
