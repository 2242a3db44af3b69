// SPDX-License-Identifier: ISC
// An effect's parameters as LV2 control ports carry them: the plain values
// of the core's parameter model (a switch 0 or 1, a stepped parameter its step
// number, a continuous one its value in its unit). The bypass travels as the
// lv2:enabled port, which is its inverse: 1 processes, 0 bypasses.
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

    // Range, default and hints of a model parameter's port, in host units.
    LV2PortRange range(int32_t index);
    // Host value of a normalised value, and back. toNormalised accepts any
    // float (out of range, infinite, NaN) and answers a value in [0, 1].
    float toHost(int32_t index, float normalised);
    float toNormalised(int32_t index, float hostValue);

private:
    QNPlugin& plugin;
};

std::unique_ptr<LV2HostUnits> createLV2HostUnits(QNPlugin& plugin);
