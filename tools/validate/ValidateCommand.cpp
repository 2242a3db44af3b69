#include "ValidateCommand.h"

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "CheckContext.h"
#include "Checks.h"
#include "Sandbox.h"

namespace vodrin::validate {

namespace {

const char* kUsage =
    "usage: vodrin-render validate PLUGIN.so [--strict] [--seed N] [--no-alloc] [--only GROUP] [--timeout S]\n"
    "  --strict     longer runs: more cycles, longer audio, long randomized call sequences\n"
    "  --seed N     seed of the randomized parts (printed on every run)\n"
    "  --no-alloc   heap calls or locks on the audio thread fail instead of being reported\n"
    "  --timeout S  seconds a group may run before it counts as hung\n"
    "  --only GROUP run one group: lifecycle identity processing latency split parameters\n"
    "               state transport editor alloc sequence\n";

bool parseNumber(const char* text, uint64_t& value) {
  if (text == nullptr || *text == 0) return false;
  char* end = nullptr;
  unsigned long long parsed = std::strtoull(text, &end, 10);
  if (*end != 0) return false;
  value = parsed;
  return true;
}

// 0: parsed; 1: bad usage (message printed); 2: help shown.
int parseOptions(int argc, char** argv, ValidateOptions& options) {
  int first = 1;
  if (first < argc && std::string(argv[first]) == "validate") ++first;
  for (int i = first; i < argc; ++i) {
    std::string arg = argv[i];
    uint64_t number = 0;
    if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--no-alloc") {
      options.noAlloc = true;
    } else if (arg == "--seed" && i + 1 < argc && parseNumber(argv[i + 1], number)) {
      options.seed = number;
      options.seedGiven = true;
      ++i;
    } else if (arg == "--timeout" && i + 1 < argc && parseNumber(argv[i + 1], number) && number > 0 && number < 100000) {
      options.timeoutSeconds = static_cast<int>(number);
      ++i;
    } else if (arg == "--only" && i + 1 < argc) {
      options.only = argv[++i];
    } else if (arg == "--report-fd" && i + 1 < argc && parseNumber(argv[i + 1], number)) {
      options.reportFd = static_cast<int>(number);
      ++i;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 2;
    } else if (!arg.empty() && arg[0] != '-' && options.pluginPath.empty()) {
      options.pluginPath = arg;
    } else {
      std::fprintf(stderr, "validate: unknown or incomplete option '%s'\n%s", arg.c_str(), kUsage);
      return 1;
    }
  }
  if (options.pluginPath.empty()) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  if (!options.only.empty()) {
    bool known = false;
    for (const CheckGroup& group : checkGroups()) known = known || options.only == group.name;
    if (!known) {
      std::fprintf(stderr, "validate: no group named '%s'\n%s", options.only.c_str(), kUsage);
      return 1;
    }
  }
  return 0;
}

void runLoadCheck(CheckContext& context) {
  const std::string test = "load";
  context.sink().begin(test);
  PluginModule* module = context.module(test);
  if (module == nullptr) return;
  auto instance = context.instance(test);
  if (instance == nullptr) return;
  AEffect* effect = instance->effect();
  context.sink().pass(test, "entry " + module->entryName() + ", " + std::to_string(effect->numInputs) +
                                " in, " + std::to_string(effect->numOutputs) + " out, " +
                                std::to_string(effect->numParams) + " parameters, " +
                                std::to_string(effect->numPrograms) + " programs, latency " +
                                std::to_string(effect->initialDelay));
}

}  // namespace

int validateMain(int argc, char** argv) {
  ValidateOptions options;
  int parsed = parseOptions(argc, argv, options);
  if (parsed == 2) return 0;
  if (parsed != 0) return 2;
  if (!options.seedGiven) options.seed = options.strict ? static_cast<uint64_t>(std::time(nullptr)) : 1;

  // A re-executed child (with the allocation probe preloaded) runs its one
  // group here and reports through the inherited pipe.
  if (options.reportFd >= 0) {
    ResultSink sink(options.reportFd);
    CheckContext context(options, sink);
    for (const CheckGroup& group : checkGroups()) {
      if (options.only == group.name) group.run(context);
    }
    return 0;
  }

  std::printf("validating %s (seed %llu%s)\n", options.pluginPath.c_str(),
              static_cast<unsigned long long>(options.seed), options.strict ? ", strict" : "");
  Tally tally;
  const int scale = options.strict ? 2 : 1;
  runIsolated("load", 30 * scale, [&options](ResultSink& sink) {
    CheckContext context(options, sink);
    runLoadCheck(context);
  }, stdout, tally);
  if (tally.failed == 0) {
    for (const CheckGroup& group : checkGroups()) {
      if (!options.only.empty() && options.only != group.name) continue;
      const int timeout = options.timeoutSeconds > 0 ? options.timeoutSeconds : group.timeoutSeconds * scale;
      runIsolated(group.name, timeout, [&options, &group](ResultSink& sink) {
        CheckContext context(options, sink);
        group.run(context);
      }, stdout, tally);
    }
  }
  std::printf("%s\n", tally.summary().c_str());
  std::fflush(stdout);
  return tally.failed == 0 ? 0 : 1;
}

}  // namespace vodrin::validate

int vodrinValidateMain(int argc, char** argv) { return vodrin::validate::validateMain(argc, argv); }
