// SPDX-License-Identifier: ISC
// What a format adapter does for the plug-in core: the few ways back from the
// effect and its editor to the host. The core calls these after it has done
// its own part (the parameter is already stored; the effect's edit bracket
// already opened, or about to close).
#pragma once

#include <cstdint>

class QNPluginHost {
public:
    virtual ~QNPluginHost() = default;

    // The editor changed a parameter; tell the host to record the new value.
    virtual void parameterAutomated(int32_t index, float value) = 0;
    // The host's edit gesture around automation; the answer is the host's.
    virtual bool beginParameterEdit(int32_t index) = 0;
    virtual bool endParameterEdit(int32_t index) = 0;
    // The editor asks the host for idle time.
    virtual void requestIdle() = 0;
};
