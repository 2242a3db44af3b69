// SPDX-License-Identifier: ISC
// Audio through a plug-in of any format, for the format-neutral groups: a
// signal in blocks of the given lengths (cycled), every output sample kept,
// non-finite and subnormal samples counted, a refused block reported.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AudioRun.h"
#include "HostedPlugin.h"

namespace vodrin::validate {

struct HostedRun {
    std::vector<std::vector<float>> out;  // per output channel
    long nonFinite = 0;
    long subnormal = 0;
    std::string error;  // the host's error when a block failed; the run stops there

    bool ok() const { return error.empty() && nonFinite == 0; }
    std::string problems() const;
    long peakFrame() const;
    double peak(long from = 0) const;
};

// The plug-in must be prepared for the largest of `blocks`.
HostedRun runHosted(host::HostedPlugin& plugin, const Signal& signal, long frames,
                    const std::vector<int>& blocks,
                    const std::function<void(long frame)>& beforeBlock = {});

// Largest difference between two runs (infinity when their shapes differ).
double hostedDifference(const HostedRun& a, const HostedRun& b, long* where = nullptr);

}  // namespace vodrin::validate
