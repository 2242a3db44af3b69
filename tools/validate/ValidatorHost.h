// SPDX-License-Identifier: ISC
// The validator drives plug-ins through the shared host library, with a
// policy of its own: it names itself, keeps no call log and runs no observer,
// so the callback never touches the heap on the audio thread. Texts are read
// into canary buffers and chunks handed over in guarded pages, both from the
// host library.
#pragma once

#include <memory>
#include <string>

#include "CanaryText.h"
#include "GuardedBytes.h"
#include "HostCallback.h"
#include "HostError.h"
#include "PluginInstance.h"
#include "PluginLibrary.h"

namespace vodrin::validate {

using host::AudioThreadScope;
using host::GuardedBytes;
using host::HostRecord;
using host::PluginInstance;
using host::probeText;
using host::quoted;
using host::TextProbe;
using PluginModule = host::PluginLibrary;

inline host::HostPolicy validatorPolicy() {
    host::HostPolicy policy;
    policy.product = "vodrin-render validate";
    policy.logCapacity = 0;
    return policy;
}

// A new instance of `module` under the validator's policy; null with `error` set.
inline std::unique_ptr<PluginInstance> createInstance(const PluginModule& module,
                                                      std::string& error) {
    try {
        return std::make_unique<PluginInstance>(module.shared_from_this(), validatorPolicy());
    } catch (const host::ImplausibleRecord& record) {
        error = "implausible counts in the effect record: " + std::to_string(record.inputs) +
                " inputs, " + std::to_string(record.outputs) + " outputs, " +
                std::to_string(record.params) + " parameters, " + std::to_string(record.programs) +
                " programs";
    } catch (const host::HostError& failure) {
        error = failure.what();
    }
    return nullptr;
}

}  // namespace vodrin::validate
