// SPDX-License-Identifier: ISC
// The latency the plug-in reports against the delay of an impulse through it,
// measured where the plug-in passes the impulse unchanged (default settings,
// else soft bypass).
#include <cmath>

#include "AudioRun.h"
#include "Checks.h"
#include "Layouts.h"

namespace vodrin::validate {

namespace {

constexpr long kImpulseAt = 64;

struct Response {
    long delay = -1;             // frames from the impulse to the output's peak
    double peak = 0.0;           // signed value there
    double concentration = 0.0;  // share of the energy at the peak sample
    bool neutral = false;        // a clean unit impulse, only delayed
    std::string problems;
};

Response measure(PluginInstance& plugin, int inputs, int outputs) {
    RunSetup setup;
    setup.inputs = inputs;
    setup.outputs = outputs;
    setup.frames = std::max(0, plugin.effect()->initialDelay) + kImpulseAt + 8192;
    setup.blocks = {256};
    RunResult result = runAudio(plugin, setup, impulseAt(kImpulseAt));
    Response response;
    response.problems = result.problems();
    long at = result.peakFrame();
    if (at < 0 || result.out.empty()) return response;
    double energy = 0.0;
    double best = 0.0;
    for (const auto& channel : result.out) {
        for (double v : channel) energy += v * v;
        best = std::max(best, channel[static_cast<size_t>(at)] * channel[static_cast<size_t>(at)]);
        if (std::fabs(channel[static_cast<size_t>(at)]) > std::fabs(response.peak))
            response.peak = channel[static_cast<size_t>(at)];
    }
    response.delay = at - kImpulseAt;
    // Every channel carries the impulse: the peak holds its share in each.
    response.concentration =
        energy > 0.0 ? best * static_cast<double>(result.out.size()) / energy : 0.0;
    response.neutral = std::fabs(response.peak - 1.0) < 1e-3 && response.concentration > 0.999;
    return response;
}

}  // namespace

void runLatencyChecks(CheckContext& context) {
    const std::string setupName = "latency.setup";
    auto probe = context.instance(setupName);
    if (probe == nullptr) return;
    probe->open();
    if (probe->isGenerator()) {
        context.sink().skip("latency", "a generator has no input to delay");
        return;
    }
    probe->close();
    for (double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
        const std::string test = "latency.rate-" + std::to_string(static_cast<long>(rate));
        context.sink().begin(test);
        Response found;
        long reported = 0;
        std::string how;
        for (int attempt = 0; attempt < 2 && !found.neutral; ++attempt) {
            auto plugin = context.instance(test);
            if (plugin == nullptr) return;
            plugin->start(rate, 256);
            if (attempt == 1) {
                if (plugin->dispatch(effSetBypass, 0, 1) == 0) break;
                how = "in soft bypass";
            } else {
                how = "with default settings";
            }
            Response response =
                measure(*plugin, plugin->effect()->numInputs, plugin->effect()->numOutputs);
            // Plug-ins may settle their latency in the first blocks and tell the
            // host through audioMasterIOChanged; the record then holds the new value.
            reported = plugin->effect()->initialDelay;
            if (!response.problems.empty()) {
                context.sink().fail(test, response.problems);
                found.delay = -2;
                break;
            }
            if (attempt == 0 || response.neutral) found = response;
        }
        if (found.delay == -2) continue;
        if (!found.neutral)
            context.sink().info(test, "cannot be made neutral (peak " + describeFloat(found.peak) +
                                          " at delay " + std::to_string(found.delay) +
                                          "); reported latency " + std::to_string(reported));
        else if (found.delay != reported)
            context.sink().fail(test, "reports latency " + std::to_string(reported) +
                                          " but delays an impulse by " +
                                          std::to_string(found.delay) + " frames " + how);
        else
            context.sink().pass(test, "reported latency " + std::to_string(reported) +
                                          " matches the impulse delay " + how);
    }
}

}  // namespace vodrin::validate
