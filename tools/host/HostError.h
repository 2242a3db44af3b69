// SPDX-License-Identifier: ISC
// The one error type of the hosting layer: a plug-in that cannot be loaded,
// answers nonsense or refuses a request the caller relies on.
#pragma once

#include <stdexcept>
#include <string>

#include "VstAbi.h"

namespace vodrin::host {

class HostError : public std::runtime_error {
public:
    explicit HostError(const std::string& what) : std::runtime_error(what) {}
};

// A record whose channel, parameter or program counts no plug-in can have.
class ImplausibleRecord : public HostError {
public:
    ImplausibleRecord(const std::string& what, VstInt32 inputs, VstInt32 outputs, VstInt32 params,
                      VstInt32 programs)
        : HostError(what), inputs(inputs), outputs(outputs), params(params), programs(programs) {}
    VstInt32 inputs, outputs, params, programs;
};

}  // namespace vodrin::host
