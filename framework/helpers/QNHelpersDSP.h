// SPDX-License-Identifier: ISC
// The DSP toolbox of QNHelpers: stateless functions for filter design, windows,
// polynomial roots, second-order sections and fixed-point conversion.
//
// Everything is computed in double precision, in the order the formulas are
// written, so that results are reproducible to the last bit. Frequencies are in
// Hz, angles in radians, gains linear (1 = 0 dB). No function allocates, locks,
// throws or reports failure: out-of-range input gets the answer documented here.
#pragma once

#include <cstdint>

// Modified Bessel function of the first kind, order zero: I0(x), by its power
// series (summed until a term falls below 1e-14 of the sum, or is not finite).
double __i0(double x);

namespace QNHelpers {

// ---------------------------------------------------------------------------
// Denormal protection

// Added and subtracted again by killDenormal: far above any denormal, far below
// any audible signal.
static constexpr double THRESHOLD = 1e-18;

// Flushes tiny magnitudes (below about 1e-34) to 0 in place; values much larger
// than THRESHOLD change at most by rounding.
inline void killDenormal(double& value) {
    value = (value + THRESHOLD) - THRESHOLD;
}

// ---------------------------------------------------------------------------
// Filter design presets
//
// A coefficient set is five doubles { b0, b1, a1, b2, a2 } describing
// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2). First-order sets
// leave positions 3 and 4 at 0. The caller provides the array.

// Preset numbers shared by preset2biquad and biquadCurve. Any other number
// (below 0 or above 11) behaves as PRESET_NONE.
enum : int32_t {
    PRESET_NONE = 0,        // identity: b0 = 1
    PRESET_LOWPASS1 = 1,    // first-order low-pass, gain G in the pass band
    PRESET_HIGHPASS1 = 2,   // first-order high-pass, gain G in the pass band
    PRESET_LOWSHELF1 = 3,   // first-order low shelf, G at 0 Hz
    PRESET_HIGHSHELF1 = 4,  // first-order high shelf, G at high frequencies
    PRESET_ALLPASS1 = 5,    // first-order all-pass times G
    PRESET_LOWPASS2 = 6,    // second-order low-pass, gain G
    PRESET_HIGHPASS2 = 7,   // second-order high-pass, gain G
    PRESET_LOWSHELF2 = 8,   // second-order low shelf, G at 0 Hz
    PRESET_HIGHSHELF2 = 9,  // second-order high shelf, G at high frequencies
    PRESET_ALLPASS2 = 10,   // second-order all-pass times G
    PRESET_PEAK = 11        // bell with G at the centre, gain at rate/2 matched
};

// Designs a digital section for a preset at sampleRate; all five positions are
// written. The corner is held at or below 0.95 of half the sample rate.
void preset2biquad(double* coefficients, double sampleRate, int32_t preset, double frequency,
                   double q, double gain);

// Maps the analog section (ns0 + ns1 s + ns2 s^2) / (ds0 + ds1 s + ds2 s^2),
// s in rad/s, onto a digital section by the bilinear transform, keeping the
// response at warpFrequency exactly in place (warpFrequency <= 1e-14 or NaN:
// no prewarp). All five positions are written.
void analog2biquad(double* coefficients, double sampleRate, double warpFrequency, double ns0,
                   double ns1, double ns2, double ds0, double ds1, double ds2);

// Complex response of the preset's analog prototype at s = j * frequency/corner:
// response[0] real part, response[1] imaginary part.
void biquadCurve(double* response, double frequency, int32_t preset, double corner, double q,
                 double gain);

// Rewrites the set in place into H(z) - 1 (b0 -= 1, b1 -= a1, b2 -= a2), for
// use in parallel with a dry path; returns the same array.
double* biquad2parallel(double* coefficients);

// Coefficient a of the smoother y += a (x - y) run at sampleRate: with factor
// 2.2 the step response rises from 10 % to 90 % in `time` seconds. Time at or
// below 1e-14 (or NaN) gives exactly 1.
double onePoleRC(double sampleRate, double time, double factor);

// Coefficient a of the one-pole low-pass y += a (x - y) that is -3 dB at
// frequency; corners above half the sample rate continue the curve towards 1.
double onePoleLP(double sampleRate, double frequency);

// ---------------------------------------------------------------------------
// Windows, sinc and Kaiser design
//
// Windows are evaluated one point at a time for 0 <= n <= N - 1 (n need not be
// an integer) and answer exactly 0 outside that range or for NaN n or N. The
// cosine windows, kaiser and kaiserDelta need N >= 2.

double rect(double n, double N);      // 1
double triag(double n, double N);     // 1/N at the ends, 1 at the centre
double hann(double n, double N);      // 0 at the ends
double hamming(double n, double N);   // 0.53836 - 0.46164 at the ends
double blackman(double n, double N);  // a rounding residue near 0 at the ends

// I0(beta sqrt(1 - r^2)) / I0(beta), r running from -1 to 1 over the window.
// For a beta so large that I0(beta) overflows the answer is not a number.
double kaiser(double n, double N, double beta);

// Transition width (rad/sample) of a Kaiser-window low-pass of length N and
// shape beta, from Kaiser's design rule.
double kaiserDelta(double N, double beta);

// sin(x)/x, exactly 1 for |x| < 1e-14.
double sinc(double x);

// ---------------------------------------------------------------------------
// Polynomial roots and second-order sections
//
// Polynomial: constant term first, entry k multiplies x^k.
// Root array: slots of two doubles; a slot holds two real roots or one
// complex-conjugate pair as (real part, imaginary part >= 0). Bit k of the pair
// mask set means slot k holds a pair. At most 32 roots per polynomial.
// Section: three doubles s0 + s1 x + s2 x^2.

// Most roots a polynomial may have here.
static constexpr int32_t MAX_ROOTS = 32;

// Caller-supplied root finder: fills roots from the monic coefficients
// (order + 1 values, the last one 1) and answers the pair mask.
using RootFinder = int32_t (*)(double* roots, const double* coefficients, int32_t order);

// x^2 + c1 x + c0: writes 2 entries; answers 0 (real, smaller first) or 1 (pair).
int32_t quadraticRoots(double* roots, double c0, double c1);

// x^3 + c2 x^2 + c1 x + c0: writes 3 entries. Answers 1 for one pair (entries 0
// and 1) and the real root (entry 2), or 0 for three real roots written as
// middle, smallest, largest. The trigonometric form's arccosine argument is
// held within [-1, 1] so that rounding near a double root cannot make it NaN.
int32_t cubicRoots(double* roots, double c0, double c1, double c2);

// x^4 + c3 x^3 + c2 x^2 + c1 x + c0: writes 4 entries; answers the mask 0 to 3.
// Ferrari's method; without a split term R > 0 the polynomial is solved as a
// quadratic in x^2. An even polynomial (c3 = c1 = 0) whose R is 0 in exact
// arithmetic takes that path even when rounding leaves a tiny R, whose split
// would give wrong roots.
int32_t quarticRoots(double* roots, double c0, double c1, double c2, double c3);

// Trims trailing zero coefficients from degree `order` (written back) and finds
// the roots of the trimmed polynomial: with rootFinder for every degree 0..32,
// else in closed form for degrees 1 to 4. Answers the pair mask.
// Writes no root and answers 0 for degree 0, for a negative order, for degrees
// above 4 without a root finder and for degrees above 32 with one.
int32_t poly2roots(double* roots, const double* coefficients, int32_t& order,
                   RootFinder rootFinder = nullptr);

// Rearranges zeros and poles in place so that slot k of both forms section k:
// each pole slot with its nearest zeros, slots ordered by pole position
// (largest real part first). Counts are read and written back unchanged.
// Safe answers: counts above 32 or below 0 leave everything untouched; a mask
// bit whose pair would run past the count reads as a real root; when the side
// with fewer pairs has too few real roots to fill the other side's pair slots,
// it places all the real roots it has, so each array always ends up holding a
// permutation of its own `count` entries and nothing beyond them is touched.
void polesZerosPairs(double* zeros, int32_t& zeroMask, int32_t& zeroCount, double* poles,
                     int32_t& poleMask, int32_t& poleCount);

// Builds sectionCount sections from `order` roots, |totalGain| spread evenly
// over them and its sign on section 0; sections without roots are (g, 0, 0).
// Slots beyond sectionCount are left out; a negative order counts as no roots;
// slots past bit 31 of the mask hold real roots; sectionCount <= 0 writes
// nothing.
void roots2sos(double* sections, const double* roots, int32_t mask, double totalGain, int32_t order,
               int32_t sectionCount);

// Factors numerator / denominator (both of degree `order`, trimmed each to its
// own degree) into sectionCount numerator and denominator sections; section k
// of both forms stage k of the cascade. When a polynomial's roots cannot be
// found (negative order, degree above 4 without a root finder, degree above 32)
// every section on both sides is the identity (1, 0, 0): the cascade passes the
// signal unchanged rather than being built from roots that were never set.
// sectionCount <= 0 writes nothing.
void direct2sos(double* numeratorSections, double* denominatorSections, const double* numerator,
                const double* denominator, int32_t order, int32_t sectionCount,
                RootFinder rootFinder = nullptr);

// ---------------------------------------------------------------------------
// Numeric utilities

// Position in [0, 1] where the linearly interpolated monotonic table of `count`
// entries (entry i at i / (count - 1)) reaches x. count < 1 answers 0 without
// reading the table. A NaN x answers 0 for an ascending table, 1 for a
// descending one.
double inverseLookupTable(const double* table, int32_t count, double x);

// 24-bit two's-complement word with 23 fractional bits (low 24 bits of `word`,
// the top byte ignored) times 2^power.
double dsp2double(int32_t word, int32_t power);

// x / 2^power as a 24-bit word, truncated toward zero, limited to
// -8388608..8388607 and sign-extended to 32 bits. NaN gives 0.
int32_t double2dsp(double x, int32_t power);

}  // namespace QNHelpers
