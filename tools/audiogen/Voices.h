// Instrument voices: each renders one note or hit as a fresh mono signal that ends at silence.
#pragma once

#include <vector>

namespace audiogen {

class Random;

double MidiToHz(double midiNote);

// Two-operator FM with a modulation index that falls from bright to mellow.
struct FmTone {
    double ratio = 1.0;
    double indexStart = 2.0;
    double indexEnd = 0.4;
    double indexDecay = 0.08;
    double attack = 0.004;
    double decay = 0.5;
    double release = 0.06;
};

std::vector<float> FmNote(int sampleRate, double frequency, double gate, const FmTone& tone);
// Inharmonic bar partials; rings for about a second.
std::vector<float> Glockenspiel(int sampleRate, double frequency, double gate);
// Harmonic partials whose upper ones die first, like a plucked nylon string.
std::vector<float> Pluck(int sampleRate, double frequency, double gate);
// Slow-swelling detuned sines for the chord bed.
std::vector<float> Pad(int sampleRate, double frequency, double gate);
std::vector<float> Bass(int sampleRate, double frequency, double gate);
// Sine whose pitch drops exponentially from startHz to endHz: kicks and thumps.
std::vector<float> Thump(int sampleRate, double startHz, double endHz, double sweepTime, double decay,
                         double length);
std::vector<float> Snap(int sampleRate, Random& random);
std::vector<float> Shaker(int sampleRate, Random& random, double decay);
// White noise with an attack and an exponential decay, for the caller to filter.
std::vector<float> NoiseBurst(int sampleRate, Random& random, double attack, double decay, double length);

} // namespace audiogen
