// Mono float signal at a fixed rate, with the mixing and mastering steps every clip goes through.
#pragma once

#include <cstddef>
#include <vector>

namespace audiogen {

class Biquad;

class SampleBuffer {
public:
    SampleBuffer(int sampleRate, std::size_t length);

    int SampleRate() const { return _sampleRate; }
    std::size_t Size() const { return _samples.size(); }
    double Seconds() const;
    const std::vector<float>& Samples() const { return _samples; }
    float& operator[](std::size_t index) { return _samples[index]; }
    float operator[](std::size_t index) const { return _samples[index]; }

    std::size_t IndexAt(double seconds) const;

    // Adds a rendered voice. With wrap on, whatever runs past the end re-enters at the start,
    // which is how a loop's last notes ring into its first bar.
    void MixAt(std::size_t offset, const std::vector<float>& voice, float gain, bool wrap = false);
    void Mix(const SampleBuffer& other, float gain);

    void Filter(Biquad& filter);
    // Runs the filter over the loop twice and keeps the second pass, so its state at the wrap
    // point is the one the loop itself produces and the seam stays continuous.
    void FilterLooped(Biquad& filter);

    float Peak() const;
    void Scale(float gain);
    void RemoveDcOffset();
    // Memoryless tanh knee: never exceeds the ceiling, and keeps a loop seamless.
    void SoftLimit(float ceiling, float kneeFraction);
    // Pushes peaks a little into the knee, then trims to the exact target.
    void Master(float peakDbfs);
    void FadeIn(double seconds);
    void FadeOut(double seconds);

private:
    int _sampleRate;
    std::vector<float> _samples;
};

float DbToGain(float db);
float GainToDb(float gain);

} // namespace audiogen
