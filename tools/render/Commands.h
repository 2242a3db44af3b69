// SPDX-License-Identifier: ISC
// The subcommands of vodrin-render and the table that dispatches them. Each
// command takes argv with argv[0] set to its own name and answers an exit code:
// 0 done, 1 failed (a file or the plug-in), 2 a usage mistake.
#pragma once

#include <string>
#include <vector>

#include "OptionTable.h"

namespace vodrin::render {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int renderCommand(int argc, char** argv);
int demoCommand(int argc, char** argv);
int infoCommand(int argc, char** argv);
int paramsCommand(int argc, char** argv);
int chunkCommand(int argc, char** argv);
int screenshotCommand(int argc, char** argv);
int responseCommand(int argc, char** argv);
int benchCommand(int argc, char** argv);

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* summary;
    // Its options (the usage text, the man page and the completion are made
    // from them); nullptr for help, which takes none.
    const OptionTable& (*options)();
    // What follows "vodrin-render NAME" in a synopsis: "PLUGIN [OPTIONS]".
    const char* synopsis;
};

// Every subcommand in the order the usage text lists them; "render" is first
// and is run when the command line names no subcommand.
const std::vector<Subcommand>& subcommands();
// The subcommand called `name`, or nullptr.
const Subcommand* findSubcommand(const std::string& name);

// Where the command word is among argv[1..argc-1]: options (and their
// values) may come before it. -1 when the first positional word is no
// command, or there is none.
int commandWordIndex(int argc, char** argv);

std::string usageText();
// "vodrin-render 1.0.0" and a newline.
std::string versionText();

// The whole tool: picks the subcommand, turns errors into messages on stderr
// and exit codes. Never throws.
int runTool(int argc, char** argv);

}  // namespace vodrin::render
