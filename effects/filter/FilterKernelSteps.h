// SPDX-License-Identifier: ISC
// The per-sample steps of the filter kernel as plain functions, each formula
// in the order the output's reproducibility depends on.
#pragma once

namespace FilterKernelSteps {

// One-pole input low-pass: state = (x - state) * a + state.
inline double onePoleLowPass(double x, double state, double coefficient) {
    return (x - state) * coefficient + state;
}

// One interpolated sample: the 33-tap dot product of a polyphase row k with
// the window h (h[32] newest), written out tap by tap: taps 1 to 32 in
// order, then tap 0.
inline double polyphaseDot(const double* k, const double* h) {
    double y = k[1] * h[1];
    y = y + k[2] * h[2];
    y = y + k[3] * h[3];
    y = y + k[4] * h[4];
    y = y + k[5] * h[5];
    y = y + k[6] * h[6];
    y = y + k[7] * h[7];
    y = y + k[8] * h[8];
    y = y + k[9] * h[9];
    y = y + k[10] * h[10];
    y = y + k[11] * h[11];
    y = y + k[12] * h[12];
    y = y + k[13] * h[13];
    y = y + k[14] * h[14];
    y = y + k[15] * h[15];
    y = y + k[16] * h[16];
    y = y + k[17] * h[17];
    y = y + k[18] * h[18];
    y = y + k[19] * h[19];
    y = y + k[20] * h[20];
    y = y + k[21] * h[21];
    y = y + k[22] * h[22];
    y = y + k[23] * h[23];
    y = y + k[24] * h[24];
    y = y + k[25] * h[25];
    y = y + k[26] * h[26];
    y = y + k[27] * h[27];
    y = y + k[28] * h[28];
    y = y + k[29] * h[29];
    y = y + k[30] * h[30];
    y = y + k[31] * h[31];
    y = y + k[32] * h[32];
    y = y + k[0] * h[0];
    return y;
}

// First-order section in transposed direct form followed by the tilt:
// K is the all-pass output, the result y - K * gain. state is updated.
inline double tiltStep(double y, double& state, double b0, double b1, double a1, double gain) {
    const double allPass = y * b0 + state;
    state = y * b1 - allPass * a1;
    return y - allPass * gain;
}

// Cross-fade between the delayed dry sample and the wet one.
inline double mixDryWet(double dry, double wet, double mix) {
    return dry + (wet - dry) * mix;
}

// Full scale reached: at or beyond -1 or +1 (a NaN counts as neither).
template <typename T>
inline bool reachesFullScale(T value) {
    return value <= T(-1) || value >= T(1);
}

}  // namespace FilterKernelSteps
