// SPDX-License-Identifier: ISC
// Drives a plug-in's process calls over a whole signal and checks every block
// the way a careful host would notice trouble: output frames left unwritten,
// writes outside the block, inputs changed, non-finite and subnormal samples.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ValidatorHost.h"

namespace vodrin::validate {

enum class Precision { Single, Double };
const char* precisionName(Precision precision);

// The input: sample value for (channel, frame).
using Signal = std::function<double(int channel, long frame)>;

struct RunSetup {
    Precision precision = Precision::Single;
    int inputs = 2;
    int outputs = 2;
    long frames = 0;
    std::vector<int> blocks{512};  // block lengths, cycled
    bool inPlace = false;          // outputs alias the inputs
    // Called before each block with the frame it starts at (parameter changes).
    std::function<void(long frame)> beforeBlock;
};

struct RunResult {
    std::vector<std::vector<double>> out;  // per output channel, all frames
    long unwritten = 0;                    // output samples still holding the host's fill
    long outsideWrites = 0;                // samples written before the block or past its end
    long inputChanged = 0;                 // input samples the plug-in overwrote
    long nonFinite = 0;
    long subnormal = 0;
    std::string firstProblem;    // where the first problem was seen
    std::string firstSubnormal;  // where the first subnormal sample was seen

    // A text naming every kind of problem seen; empty when the run was clean.
    std::string problems() const;
    // Largest magnitude over all channels from `from` on.
    double peak(long from = 0) const;
    // Frame of the largest magnitude (first channel holding it), or -1.
    long peakFrame() const;
};

RunResult runAudio(PluginInstance& plugin, const RunSetup& setup, const Signal& signal);

// Signals used by the checks.
Signal silence();
Signal impulseAt(long frame, double height = 1.0);
// Deterministic white noise of the given peak; channels differ.
Signal noise(double amplitude, unsigned seed = 1);
// Noise for `frames` frames, then silence.
Signal burstThenSilence(long frames, double amplitude);

// The largest difference between two runs' outputs (infinity when their
// shapes differ), and where it first reaches that size.
double maxDifference(const RunResult& a, const RunResult& b, long* where = nullptr);

}  // namespace vodrin::validate
