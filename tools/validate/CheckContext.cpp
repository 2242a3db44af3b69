// SPDX-License-Identifier: ISC
#include "CheckContext.h"

#include <cstdio>

#include "Checks.h"

namespace vodrin::validate {

// Gives checks their plug-in instances, random generators and the tables of groups to run. The
// direct path goes from module to instance to started, each step building on the one before; the
// hosted path opens the plug-in through the host layer and can then prepare it. Failures are
// recorded in the sink under the calling test's name and come back as null, so a check only has to
// stop. A loaded module is kept and shared by later instances, but a failed load is tried again on
// the next request.
PluginModule* CheckContext::module(const std::string& test) {
    if (module_ == nullptr) {
        std::string error;
        module_ = PluginModule::load(options_.pluginPath, error);
        if (module_ == nullptr) {
            sink_.fail(test, error);
            return nullptr;
        }
    }
    return module_.get();
}

// When the module is missing, module has already recorded the failure, so only a failed creation
// is reported here.
std::unique_ptr<PluginInstance> CheckContext::instance(const std::string& test) {
    PluginModule* loaded = module(test);
    if (loaded == nullptr) return nullptr;
    std::string error;
    auto created = createInstance(*loaded, error);
    if (created == nullptr) sink_.fail(test, error);
    return created;
}

std::unique_ptr<PluginInstance> CheckContext::started(const std::string& test, double sampleRate,
                                                      int blockSize) {
    auto created = instance(test);
    if (created != nullptr) created->start(sampleRate, blockSize);
    return created;
}

// openPlugin signals failure by throwing; the exception ends here and becomes a failed test and a
// null result.
std::unique_ptr<host::HostedPlugin> CheckContext::hosted(const std::string& test) {
    try {
        return host::openPlugin(options_.location);
    } catch (const std::exception& e) {
        sink_.fail(test, e.what());
    }
    return nullptr;
}

std::unique_ptr<host::HostedPlugin> CheckContext::hostedPrepared(const std::string& test,
                                                                 double sampleRate, int blockSize) {
    auto created = hosted(test);
    // The null test comes first because hosted has then already reported its failure; a refused
    // prepare drops the instance.
    if (created != nullptr && !created->prepare(sampleRate, blockSize)) {
        sink_.fail(test, "the plug-in refused to process at " + describeFloat(sampleRate) +
                             " Hz in blocks of " + std::to_string(blockSize));
        return nullptr;
    }
    return created;
}

// Hashes the salt byte by byte with wrapping 64-bit arithmetic and combines it with the run's
// seed. The same seed and salt repeat the same sequence, and a check's numbers do not depend on
// which checks ran before it.
Random CheckContext::random(const std::string& salt) const {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : salt) hash = (hash ^ c) * 1099511628211ull;
    return Random(options_.seed ^ hash);
}

std::string describeFloat(double value) {
    char text[32];
    // Nine significant digits without trailing zeros: 44100.0 becomes "44100". The longest result
    // fits easily in 32 characters.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

const std::vector<CheckGroup>& checkGroups() {
    static const std::vector<CheckGroup> groups = {
        {"lifecycle", 60, runLifecycleChecks},
        {"identity", 60, runIdentityChecks},
        {"processing", 120, runProcessingChecks},
        {"latency", 60, runLatencyChecks},
        {"split", 60, runSplitChecks},
        {"parameters", 90, runParameterChecks},
        {"state", 90, runStateChecks},
        {"transport", 60, runTransportChecks},
        {"editor", 120, runEditorChecks},
        {"alloc", 60, runAllocChecks},
        {"sequence", 150, runSequenceChecks},
        {"threads", 60, runThreadChecks},
    };
    return groups;
}

const std::vector<CheckGroup>& hostedCheckGroups() {
    // Uses the same names, order and time budgets as checkGroups, so a change to one table usually
    // belongs in both. The alloc group runs the same function in each.
    static const std::vector<CheckGroup> groups = {
        {"lifecycle", 60, runHostedLifecycleChecks},
        {"identity", 60, runHostedIdentityChecks},
        {"processing", 120, runHostedProcessingChecks},
        {"latency", 60, runHostedLatencyChecks},
        {"split", 60, runHostedSplitChecks},
        {"parameters", 90, runHostedParameterChecks},
        {"state", 90, runHostedStateChecks},
        {"transport", 60, runHostedTransportChecks},
        {"editor", 120, runHostedEditorChecks},
        {"alloc", 60, runAllocChecks},
        {"sequence", 150, runHostedSequenceChecks},
        {"threads", 60, runHostedThreadChecks},
    };
    return groups;
}

const std::vector<CheckGroup>& checkGroupsFor(host::PluginFormat format) {
    // Only vst2 gets the direct checks; every other format goes through the hosted ones.
    return format == host::PluginFormat::vst2 ? checkGroups() : hostedCheckGroups();
}

}  // namespace vodrin::validate
