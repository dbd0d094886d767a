// Transposed direct form II keeps the sweeping filters stable when coefficients change every sample.
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiogen {

namespace {

// Turns a sample rate, a corner frequency and a Q into normalised second-order coefficients and
// runs samples through them. Each factory starts a fresh filter and calls the matching setter; the
// setters go through ComputeAngles to SetNormalized, which leaves the filter state alone. Process
// carries two values from sample to sample, so one instance serves one signal, in order, until
// Reset.
struct Angles {
    double cosW;
    double alpha;
};

Angles ComputeAngles(double sampleRate, double frequency, double q)
{
    // Stay clear of Nyquist and zero, where the formulas degenerate.
    const double clamped = std::clamp(frequency, 10.0, sampleRate * 0.49);
    // At 44100 Hz the clamp tops out at 21609 Hz, so w stays between 0 and pi and its sine stays
    // positive. The floor of 0.05 on q keeps alpha finite.
    const double w = 2.0 * std::numbers::pi * clamped / sampleRate;
    return { std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05)) };
}

} // namespace

Biquad Biquad::LowPass(double sampleRate, double frequency, double q)
{
    Biquad filter;
    filter.SetLowPass(sampleRate, frequency, q);
    return filter;
}

Biquad Biquad::HighPass(double sampleRate, double frequency, double q)
{
    Biquad filter;
    filter.SetHighPass(sampleRate, frequency, q);
    return filter;
}

Biquad Biquad::BandPass(double sampleRate, double frequency, double q)
{
    Biquad filter;
    filter.SetBandPass(sampleRate, frequency, q);
    return filter;
}

void Biquad::SetLowPass(double sampleRate, double frequency, double q)
{
    const Angles a = ComputeAngles(sampleRate, frequency, q);
    SetNormalized((1.0 - a.cosW) / 2.0, 1.0 - a.cosW, (1.0 - a.cosW) / 2.0,
                  1.0 + a.alpha, -2.0 * a.cosW, 1.0 - a.alpha);
}

void Biquad::SetHighPass(double sampleRate, double frequency, double q)
{
    const Angles a = ComputeAngles(sampleRate, frequency, q);
    SetNormalized((1.0 + a.cosW) / 2.0, -(1.0 + a.cosW), (1.0 + a.cosW) / 2.0,
                  1.0 + a.alpha, -2.0 * a.cosW, 1.0 - a.alpha);
}

void Biquad::SetBandPass(double sampleRate, double frequency, double q)
{
    // Constant 0 dB peak gain, so sweeping Q does not change loudness at the centre.
    const Angles a = ComputeAngles(sampleRate, frequency, q);
    SetNormalized(a.alpha, 0.0, -a.alpha, 1.0 + a.alpha, -2.0 * a.cosW, 1.0 - a.alpha);
}

void Biquad::SetNormalized(double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Dividing through by a0 saves Process that factor. a0 is 1 + alpha with alpha above zero, so
    // it is never zero.
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = a1 / a0;
    _a2 = a2 / a0;
}

float Biquad::Process(float input)
{
    const double x = input;
    const double y = _b0 * x + _z1;
    // Reads the old _z2, so it must run before the next line replaces it.
    _z1 = _b1 * x - _a1 * y + _z2;
    _z2 = _b2 * x - _a2 * y;
    return static_cast<float>(y);
}

void Biquad::Reset()
{
    _z1 = 0.0;
    _z2 = 0.0;
}

} // namespace audiogen
