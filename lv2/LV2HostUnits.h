// SPDX-License-Identifier: ISC
// An effect's parameters as LV2 control ports carry them: in the units a user
// reads on a host's own controls. The base class serves any effect: a switch
// is toggled 0 or 1, a parameter of n steps an integer 0 to n - 1, a
// continuous one its normalised value; an effect with units of its own (dB,
// Hz) overrides the conversions for its parameters.
#pragma once

#include <cstdint>
#include <memory>

class QNPlugin;

struct LV2PortRange {
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue = 0.0f;
    bool toggled = false;
    bool integer = false;
    bool logarithmic = false;
};

class LV2HostUnits {
public:
    explicit LV2HostUnits(QNPlugin& plugin);
    virtual ~LV2HostUnits();

    // Range, default and hints of a parameter's port, in host units.
    virtual LV2PortRange range(int32_t index);
    // Host value of a normalised value, and back. toNormalised accepts any
    // float (out of range, infinite, NaN) and answers a value in [0, 1].
    virtual float toHost(int32_t index, float normalised);
    virtual float toNormalised(int32_t index, float hostValue);

protected:
    // Steps of a stepped parameter (2 or more), else 0.
    int32_t stepCount(int32_t index);

    QNPlugin& plugin;
};

// Defined once per effect built as LV2: its units, or the base class's.
std::unique_ptr<LV2HostUnits> createLV2HostUnits(QNPlugin& plugin);
