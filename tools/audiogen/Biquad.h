// Second-order filter (RBJ cookbook shapes); coefficients may be re-set per sample for sweeps.
#pragma once

namespace audiogen {

class Biquad {
public:
    static Biquad LowPass(double sampleRate, double frequency, double q);
    static Biquad HighPass(double sampleRate, double frequency, double q);
    static Biquad BandPass(double sampleRate, double frequency, double q);

    // Keep the filter state so a moving cutoff does not click.
    void SetLowPass(double sampleRate, double frequency, double q);
    void SetHighPass(double sampleRate, double frequency, double q);
    void SetBandPass(double sampleRate, double frequency, double q);

    float Process(float input);
    void Reset();

private:
    void SetNormalized(double b0, double b1, double b2, double a0, double a1, double a2);

    double _b0 = 1.0;
    double _b1 = 0.0;
    double _b2 = 0.0;
    double _a1 = 0.0;
    double _a2 = 0.0;
    double _z1 = 0.0;
    double _z2 = 0.0;
};

} // namespace audiogen
