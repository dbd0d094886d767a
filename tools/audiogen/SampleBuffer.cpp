// Mixing, filtering and mastering of one mono clip.
#include "SampleBuffer.h"

#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiogen {

namespace {

// Master lifts the raw peak to 1.25 times its target, well past the knee at 0.8 of that target, so
// only the loudest samples are squeezed.
constexpr float LIMITER_OVERDRIVE = 1.25f;
constexpr float LIMITER_KNEE = 0.8f;

// Raised cosine from 0 to 1; smoother than a linear ramp, so the fade itself leaves no corner.
float FadeCurve(double position)
{
    // The slope is zero at both ends; a quarter of the way in gives about 0.146, not 0.25.
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(position, 0.0, 1.0)));
}

} // namespace

SampleBuffer::SampleBuffer(int sampleRate, std::size_t length)
    : _sampleRate(sampleRate)
    , _samples(length, 0.0f)
{
}

double SampleBuffer::Seconds() const
{
    return static_cast<double>(_samples.size()) / _sampleRate;
}

// Rounds to the nearest sample and treats negative times as 0. The result is not capped at the
// buffer's length, so the fades cap it themselves.
std::size_t SampleBuffer::IndexAt(double seconds) const
{
    return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * _sampleRate));
}

void SampleBuffer::MixAt(std::size_t offset, const std::vector<float>& voice, float gain, bool wrap)
{
    const std::size_t size = _samples.size();
    // An empty buffer would make the modulo below divide by zero.
    if (size == 0) {
        return;
    }
    for (std::size_t i = 0; i < voice.size(); ++i) {
        std::size_t index = offset + i;
        if (index >= size) {
            if (!wrap) {
                break;
            }
            // Modulo also covers a voice longer than the whole loop: with size 10 and offset 8,
            // sample 5 lands on index 3 and sample 15 does so again.
            index %= size;
        }
        _samples[index] += voice[i] * gain;
    }
}

// Adds index for index without resampling, so both buffers need the same rate. Whatever runs past
// this buffer's end is dropped.
void SampleBuffer::Mix(const SampleBuffer& other, float gain)
{
    MixAt(0, other._samples, gain, false);
}

void SampleBuffer::Filter(Biquad& filter)
{
    for (float& sample : _samples) {
        sample = filter.Process(sample);
    }
}

void SampleBuffer::FilterLooped(Biquad& filter)
{
    for (const float sample : _samples) {
        filter.Process(sample);
    }
    Filter(filter);
}

float SampleBuffer::Peak() const
{
    float peak = 0.0f;
    for (const float sample : _samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

void SampleBuffer::Scale(float gain)
{
    for (float& sample : _samples) {
        sample *= gain;
    }
}

void SampleBuffer::RemoveDcOffset()
{
    if (_samples.empty()) {
        return;
    }
    // Summing in double keeps rounding error small over many samples.
    double sum = 0.0;
    for (const float sample : _samples) {
        sum += sample;
    }
    const auto mean = static_cast<float>(sum / static_cast<double>(_samples.size()));
    for (float& sample : _samples) {
        sample -= mean;
    }
}

void SampleBuffer::SoftLimit(float ceiling, float kneeFraction)
{
    const float knee = ceiling * kneeFraction;
    const float room = ceiling - knee;
    for (float& sample : _samples) {
        const float magnitude = std::fabs(sample);
        if (magnitude > knee) {
            // The curve leaves the knee with slope 1, so the join has no corner. With ceiling 1
            // and knee 0.8, an input of 1.25 becomes about 0.996.
            const float shaped = knee + room * std::tanh((magnitude - knee) / room);
            sample = std::copysign(shaped, sample);
        }
    }
}

void SampleBuffer::Master(float peakDbfs)
{
    const float target = DbToGain(peakDbfs);
    const float rawPeak = Peak();
    // Silence has no peak to scale from and would divide by zero.
    if (rawPeak <= 0.0f) {
        return;
    }
    Scale(target * LIMITER_OVERDRIVE / rawPeak);
    SoftLimit(target, LIMITER_KNEE);
    // Limiting leaves the peak slightly under the target, so it is measured again and the
    // remainder made up.
    Scale(target / Peak());
}

void SampleBuffer::FadeIn(double seconds)
{
    // A fade longer than the clip shrinks to cover all of it.
    const std::size_t count = std::min(IndexAt(seconds), _samples.size());
    for (std::size_t i = 0; i < count; ++i) {
        _samples[i] *= FadeCurve(static_cast<double>(i) / static_cast<double>(count));
    }
}

void SampleBuffer::FadeOut(double seconds)
{
    const std::size_t size = _samples.size();
    const std::size_t count = std::min(IndexAt(seconds), size);
    for (std::size_t i = 0; i < count; ++i) {
        // i counts back from the final sample, which ends exactly at zero.
        _samples[size - 1 - i] *= FadeCurve(static_cast<double>(i) / static_cast<double>(count));
    }
}

float DbToGain(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

float GainToDb(float gain)
{
    // Zero has no finite logarithm, so -200 dB stands in for silence.
    return gain > 0.0f ? 20.0f * std::log10(gain) : -200.0f;
}

} // namespace audiogen
