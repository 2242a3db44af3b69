// SPDX-License-Identifier: ISC
// What a group of checks gets: the options, the sink for its results and the
// means to make plug-in instances. One context lives in each test child.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Random.h"
#include "ResultSink.h"
#include "ValidatorHost.h"

namespace vodrin::validate {

struct ValidateOptions {
    std::string pluginPath;
    bool strict = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    bool noAlloc = false;
    int timeoutSeconds = 0;         // per check; 0 keeps each group's own
    std::vector<std::string> only;  // run these groups alone (all when empty)
    int reportFd = -1;              // set in a re-executed child: report here, in this process
    int progressFd = -1;            // and count its progress in this shared memory
};

class CheckContext {
public:
    CheckContext(const ValidateOptions& options, ResultSink& sink)
        : options_(options), sink_(sink) {}

    const ValidateOptions& options() const { return options_; }
    ResultSink& sink() { return sink_; }

    // The module, loaded on first use; null (and `test` failed) when it cannot be loaded.
    PluginModule* module(const std::string& test);
    // A new instance, not yet opened; null (and `test` failed) on failure.
    std::unique_ptr<PluginInstance> instance(const std::string& test);
    // A new instance opened, configured and resumed.
    std::unique_ptr<PluginInstance> started(const std::string& test, double sampleRate = 44100.0,
                                            int blockSize = 4096);
    // A generator for one check, derived from the run's seed and the check's name.
    Random random(const std::string& salt) const;

private:
    const ValidateOptions& options_;
    ResultSink& sink_;
    std::shared_ptr<PluginModule> module_;
};

using CheckGroupRun = void (*)(CheckContext&);

struct CheckGroup {
    const char* name;
    int timeoutSeconds;  // each check's budget in a normal run; --strict doubles it
    CheckGroupRun run;
};

// Every group in the order of the report.
const std::vector<CheckGroup>& checkGroups();

// Text helpers shared by the checks.
std::string describeFloat(double value);

}  // namespace vodrin::validate
