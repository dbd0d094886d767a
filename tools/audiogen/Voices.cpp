// Note-level synthesis: additive and FM oscillators shaped by attack/decay/release envelopes.
#include "Voices.h"

#include "Biquad.h"
#include "Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace audiogen {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// Partials above this share of the sample rate are skipped instead of folding back as aliases.
constexpr double PARTIAL_LIMIT = 0.45;
// A voice ends once its release has fallen this many time constants (about -52 dB).
constexpr double RELEASE_SPAN = 6.0;
// Seconds of closing ramp, shared by GateShape, Shaker and NoiseBurst.
constexpr double END_RAMP = 0.004;

// Rounds up so a fractional last sample is still covered; negative lengths give an empty voice.
std::size_t SampleCount(int sampleRate, double seconds)
{
    return static_cast<std::size_t>(std::ceil(std::max(seconds, 0.0) * sampleRate));
}

// A quarter sine that arrives at 1 with zero slope, so it meets the following level smoothly. A
// zero or negative attack starts at full level and avoids the division.
double Attack(double t, double attack)
{
    if (attack <= 0.0 || t >= attack) {
        return 1.0;
    }
    return std::sin(0.5 * std::numbers::pi * t / attack);
}

// Holds until the gate closes, then releases exponentially, then ramps the last few
// milliseconds to exactly zero so the voice never stops on a step.
class GateShape {
public:
    // Members initialise in declaration order, so _end must stay declared before _count, which is
    // computed from it. A gate of 0.5 s with a release of 0.03 s ends at 0.68 s.
    GateShape(int sampleRate, double gate, double release)
        : _gate(gate)
        , _release(release)
        , _end(gate + release * RELEASE_SPAN)
        , _count(SampleCount(sampleRate, _end))
    {
    }

    std::size_t Count() const { return _count; }

    // Takes seconds from the voice's start. The level is 1 up to the gate and about 0.37 one
    // release constant later.
    double At(double t) const
    {
        double level = 1.0;
        if (t > _gate) {
            level = std::exp(-(t - _gate) / _release);
        }
        const double remaining = _end - t;
        // The ramp counts back from the end, not from the gate, so with a very short release it
        // begins while the gate is still open.
        if (remaining < END_RAMP) {
            level *= std::max(remaining, 0.0) / END_RAMP;
        }
        return level;
    }

private:
    double _gate;
    double _release;
    double _end;
    std::size_t _count;
};

} // namespace

// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880 Hz. Fractional notes work too.
double MidiToHz(double midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

// One sine bends the phase of another. The modulation index slides from indexStart towards
// indexEnd, changing the brightness over the note, while attack, decay and gate envelopes multiply
// to set loudness. Both indexDecay and decay are divisors and must not be zero.
std::vector<float> FmNote(int sampleRate, double frequency, double gate, const FmTone& tone)
{
    const GateShape shape(sampleRate, gate, tone.release);
    std::vector<float> out(shape.Count());
    const double carrierStep = TWO_PI * frequency / sampleRate;
    const double modulatorStep = carrierStep * tone.ratio;
    double carrier = 0.0;
    double modulator = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double index = tone.indexEnd + (tone.indexStart - tone.indexEnd) * std::exp(-t / tone.indexDecay);
        const double level = Attack(t, tone.attack) * std::exp(-t / tone.decay) * shape.At(t);
        out[i] = static_cast<float>(std::sin(carrier + index * std::sin(modulator)) * level);
        // Phases advance after the sample is written, so both oscillators start at phase zero and
        // the voice starts at silence.
        carrier += carrierStep;
        modulator += modulatorStep;
    }
    return out;
}

std::vector<float> Glockenspiel(int sampleRate, double frequency, double gate)
{
    struct Partial {
        double ratio;
        double amplitude;
        double decay;
    };
    // The ratios are not whole multiples, which gives a metallic, bell-like tone, and the higher
    // partials are quieter and die sooner.
    constexpr std::array<Partial, 4> PARTIALS{ { { 1.0, 1.0, 0.9 },
                                                { 2.76, 0.45, 0.35 },
                                                { 5.40, 0.22, 0.14 },
                                                { 8.93, 0.10, 0.07 } } };
    const GateShape shape(sampleRate, gate, 0.25);
    std::vector<float> out(shape.Count());
    for (const Partial& partial : PARTIALS) {
        const double f = frequency * partial.ratio;
        // At 44100 Hz the limit is 19845 Hz, so a 2500 Hz note drops the 8.93 partial (22325 Hz)
        // but keeps the 5.40 one (13500 Hz).
        if (f > sampleRate * PARTIAL_LIMIT) {
            continue;
        }
        const double step = TWO_PI * f / sampleRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double level = partial.amplitude * Attack(t, 0.002) * std::exp(-t / partial.decay);
            out[i] += static_cast<float>(std::sin(step * static_cast<double>(i)) * level * shape.At(t));
        }
    }
    return out;
}

std::vector<float> Pluck(int sampleRate, double frequency, double gate)
{
    constexpr int PARTIAL_COUNT = 8;
    const GateShape shape(sampleRate, gate, 0.05);
    std::vector<float> out(shape.Count());
    for (int k = 1; k <= PARTIAL_COUNT; ++k) {
        const double f = frequency * k;
        if (f > sampleRate * PARTIAL_LIMIT) {
            // Harmonics rise with k, so once one is too high the rest are as well.
            break;
        }
        // Higher harmonics start weaker and fade faster: k = 1 has amplitude 1 and a decay of
        // about 0.24 s, k = 8 about 0.07 and 0.055 s.
        const double amplitude = 1.0 / std::pow(k, 1.3);
        const double decay = 0.45 / (1.0 + 0.9 * k);
        const double step = TWO_PI * f / sampleRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double level = amplitude * Attack(t, 0.003) * std::exp(-t / decay);
            out[i] += static_cast<float>(std::sin(step * static_cast<double>(i)) * level * shape.At(t));
        }
    }
    return out;
}

std::vector<float> Pad(int sampleRate, double frequency, double gate)
{
    // Two copies 0.3% either side of the pitch drift in and out of phase, giving a slow beat:
    // about 2.6 Hz for a 440 Hz note.
    constexpr std::array<double, 2> DETUNE{ { 0.997, 1.003 } };
    const GateShape shape(sampleRate, gate, 0.12);
    std::vector<float> out(shape.Count());
    for (const double detune : DETUNE) {
        const double step = TWO_PI * frequency * detune / sampleRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double phase = step * static_cast<double>(i);
            // A touch of the octave keeps the bed audible on small speakers.
            const double tone = std::sin(phase) + 0.25 * std::sin(2.0 * phase);
            // There is no decay term, so after the slow attack the pad holds until its gate
            // closes. The 0.5 averages the two detuned copies.
            out[i] += static_cast<float>(0.5 * tone * Attack(t, 0.18) * shape.At(t));
        }
    }
    return out;
}

// A ratio of 1 keeps the FM sidebands on multiples of the note, so the pitch stays clear. The
// index drops quickly from 1.6 to 0.5, giving a bright onset and a rounder body.
std::vector<float> Bass(int sampleRate, double frequency, double gate)
{
    FmTone tone;
    tone.ratio = 1.0;
    tone.indexStart = 1.6;
    tone.indexEnd = 0.5;
    tone.indexDecay = 0.05;
    tone.attack = 0.006;
    tone.decay = 0.7;
    tone.release = 0.03;
    return FmNote(sampleRate, frequency, gate, tone);
}

// Here length is the gate time, and the release adds 1.8 times decay after it: length 0.3 and
// decay 0.1 give 0.48 s.
std::vector<float> Thump(int sampleRate, double startHz, double endHz, double sweepTime, double decay,
                         double length)
{
    const GateShape shape(sampleRate, length, decay * 0.3);
    std::vector<float> out(shape.Count());
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The pitch glides exponentially: from 150 to 50 Hz, it has reached about 87 Hz after one
        // sweepTime.
        const double f = endHz + (startHz - endHz) * std::exp(-t / sweepTime);
        out[i] = static_cast<float>(std::sin(phase) * Attack(t, 0.0015) * std::exp(-t / decay) * shape.At(t));
        // The phase is accumulated because the frequency changes per sample; multiplying the
        // current f by t would bend the pitch wrongly.
        phase += TWO_PI * f / sampleRate;
    }
    return out;
}

// Draws one random number per sample from the caller's generator, so reordering voices that share
// it changes how each of them sounds.
std::vector<float> Snap(int sampleRate, Random& random)
{
    // Three quick flams before the body make it read as a hand clap rather than a plain hiss.
    constexpr std::array<double, 3> FLAMS{ { 0.0, 0.009, 0.018 } };
    const std::size_t count = SampleCount(sampleRate, 0.22);
    std::vector<float> out(count);
    Biquad band = Biquad::BandPass(sampleRate, 1400.0, 0.9);
    Biquad air = Biquad::HighPass(sampleRate, 500.0, 0.7);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double level = 0.0;
        for (const double flam : FLAMS) {
            if (t >= flam) {
                // Taking the maximum keeps overlapping flams from adding up past 1. Each has
                // fallen to about 0.1 when the next one, 9 ms later, jumps back to full.
                level = std::max(level, std::exp(-(t - flam) / 0.004));
            }
        }
        // The body starts with the last flam but lower and slower, so it takes over about 1.6 ms
        // later, once the flam has dropped beneath it.
        if (t >= FLAMS.back()) {
            level = std::max(level, 0.7 * std::exp(-(t - FLAMS.back()) / 0.045));
        }
        // Fades the last 20 ms to zero, as the body has not fully died out by the cut-off.
        const double tail = std::clamp((0.22 - t) / 0.02, 0.0, 1.0);
        const float noise = air.Process(band.Process(random.NextBipolar()));
        out[i] = static_cast<float>(noise * level * tail * Attack(t, 0.0008));
    }
    return out;
}

std::vector<float> Shaker(int sampleRate, Random& random, double decay)
{
    // The length follows from decay, so a decay of 0.03 s gives a 0.18 s voice.
    const double length = decay * RELEASE_SPAN;
    const std::size_t count = SampleCount(sampleRate, length);
    std::vector<float> out(count);
    Biquad high = Biquad::HighPass(sampleRate, 5500.0, 0.8);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double tail = std::clamp((length - t) / END_RAMP, 0.0, 1.0);
        const double level = Attack(t, 0.004) * std::exp(-t / decay) * tail;
        out[i] = static_cast<float>(high.Process(random.NextBipolar()) * level);
    }
    return out;
}

// Unfiltered noise, leaving any tone shaping to the caller. Length cuts the voice however slow the
// decay is, and the closing ramp hides that cut.
std::vector<float> NoiseBurst(int sampleRate, Random& random, double attack, double decay, double length)
{
    const std::size_t count = SampleCount(sampleRate, length);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double tail = std::clamp((length - t) / END_RAMP, 0.0, 1.0);
        out[i] = static_cast<float>(random.NextBipolar() * Attack(t, attack) * std::exp(-t / decay) * tail);
    }
    return out;
}

} // namespace audiogen
