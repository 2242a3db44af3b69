// SPDX-License-Identifier: ISC
// The man page and the bash completion are made from the option tables that
// --help prints: every command and option each lists is in the others.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ToolTestSupport.h"

using tooltest::describe;
using tooltest::ProcessResult;
using tooltest::runRender;

namespace {

using OptionSets = std::map<std::string, std::set<std::string>>;

std::string slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// roff's escapes taken out again: "\-" is "-", "\fB" and "\fR" switch fonts.
std::string plain(std::string text) {
    for (const char* escape : {"\\fB", "\\fR", "\\fI", "\\&"})
        for (size_t at = text.find(escape); at != std::string::npos; at = text.find(escape))
            text.erase(at, std::string(escape).size());
    for (size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-"))
        text.erase(at, 1);
    return text;
}

// The long option names on a line that lists options: "-o, --output FILE".
void addOptionNames(const std::string& line, std::set<std::string>& names) {
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        if (word.back() == ',') word.pop_back();
        if (word.rfind("--", 0) == 0 && word.size() > 2) names.insert(word);
        if (word[0] != '-') break;  // past the names, into the value or the help
    }
}

// Per command (".SS \"NAME ...\""), the options of its ".TP" entries.
OptionSets manPageOptions(const std::string& page) {
    OptionSets sets;
    std::istringstream lines(page);
    std::string command, line;
    bool entry = false;
    while (std::getline(lines, line)) {
        if (line.rfind(".SS ", 0) == 0) {
            const std::string title = plain(line.substr(5));
            command = title.substr(0, title.find(' '));
            sets[command];
        } else if (line.rfind(".SH ", 0) == 0) {
            command.clear();
        } else if (line == ".TP") {
            entry = true;
            continue;
        } else if (entry && !command.empty()) {
            addOptionNames(plain(line), sets[command]);
        }
        entry = false;
    }
    return sets;
}

// The options a command's --help lists: lines indented with a leading '-'.
std::set<std::string> helpOptions(const std::string& help) {
    std::set<std::string> names;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start == 0 || start == std::string::npos || line[start] != '-') continue;
        addOptionNames(line.substr(start), names);
    }
    return names;
}

TEST(ToolsPages, ManPageListsEveryCommandAndTheOptionsItsHelpLists) {
    const OptionSets man = manPageOptions(slurp(VODRIN_RENDER_MAN_PAGE));
    ASSERT_FALSE(man.empty()) << "no command sections in " << VODRIN_RENDER_MAN_PAGE;
    const ProcessResult general = runRender({"--help"});
    std::set<std::string> listed;
    std::istringstream lines(general.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ' && line[2] != '-')
            listed.insert(line.substr(2, line.find(' ', 2) - 2));
    std::set<std::string> inMan;
    for (const auto& [command, options] : man) inMan.insert(command);
    EXPECT_EQ(inMan, listed) << general.out;

    for (const auto& [command, options] : man) {
        if (command == "help") continue;
        const ProcessResult r = runRender({command, "--help"});
        ASSERT_EQ(r.exitCode, 0) << describe(r);
        EXPECT_EQ(options, helpOptions(r.out)) << command << "\n" << r.out;
        EXPECT_GT(options.size(), 1u) << command;
    }
}

// What the completion offers after "vodrin-render COMMAND -", asked of bash.
std::set<std::string> completedOptions(const std::string& command) {
    const std::string script =
        std::string("source '") + VODRIN_RENDER_COMPLETION +
        "'; compopt() { :; }; COMP_WORDS=(vodrin-render " + command +
        " -); COMP_CWORD=2; _vodrin_render; printf '%s\\n' \"${COMPREPLY[@]}\"";
    const std::string call = "bash -c \"$VODRIN_TEST_SCRIPT\"";
    setenv("VODRIN_TEST_SCRIPT", script.c_str(), 1);
    FILE* pipe = popen(call.c_str(), "r");
    std::set<std::string> options;
    if (pipe == nullptr) return options;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string word = line;
        while (!word.empty() && (word.back() == '\n' || word.back() == ' ')) word.pop_back();
        if (word.rfind("--", 0) == 0) options.insert(word);
    }
    pclose(pipe);
    return options;
}

TEST(ToolsPages, CompletionOffersEachCommandsOptions) {
    for (const char* command : {"render", "demo", "info", "screenshot", "response", "bench"}) {
        const ProcessResult r = runRender({command, "--help"});
        ASSERT_EQ(r.exitCode, 0) << describe(r);
        EXPECT_EQ(completedOptions(command), helpOptions(r.out)) << command;
    }
}

}  // namespace
