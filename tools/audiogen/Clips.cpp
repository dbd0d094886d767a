// Scores and sound design for every clip: note tables, layer levels and mastering targets.
#include "Clips.h"

#include "Biquad.h"
#include "Random.h"
#include "Voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace audiogen {

namespace {

// Renders a looping music track and a set of short effects entirely in code. Each Render function
// creates a SampleBuffer, generates voices as float vectors, filters some of them, and mixes them
// in at a computed offset. Music positions are counted in beats and turned into samples by
// MusicOffset, with harmony looked up in a chord table; effects are placed in seconds and end in
// FinishEffect. Noise comes from a generator with a fixed seed in each function, so adding or
// moving a noise voice changes the draws of the ones after it.
constexpr double TWO_PI = 2.0 * std::numbers::pi;

constexpr int MUSIC_RATE = 22050;
constexpr int EFFECT_RATE = 44100;

// 126 BPM gives exactly 10500 samples a beat at 22050 Hz, so every bar line is a whole sample.
constexpr int MUSIC_SAMPLES_PER_BEAT = 10500;
constexpr int BEATS_PER_BAR = 4;
// 12 bars of 4 beats at 10500 samples make 504000 samples, about 22.9 seconds. CHORDS is sized
// from this, and the bar numbers in MELODY must stay below it.
constexpr int MUSIC_BARS = 12;
// Counted from zero, so this is the ninth bar. From here on the melody gets a glockenspiel an
// octave up and the shaker plays all the sixteenths.
constexpr int B_SECTION_BAR = 8;

// Peak levels handed to Master. The bomb and the shot pass louder values of their own.
constexpr float MUSIC_PEAK_DB = -6.0f;
constexpr float EFFECT_PEAK_DB = -3.0f;
constexpr float DRAW_PEAK_DB = -12.0f;

// Bars and beats count from zero, and length is in beats. The entry { 1, 2.0, 1.0, 84 } starts at
// absolute beat 6, which is sample 63000.
struct MelodyNote {
    int bar;
    double beat;
    double length;
    int midi;
};

// Call (bars 1-4), answer a step higher (5-8), then a brighter bridge that turns back to the top.
constexpr auto MELODY = std::to_array<MelodyNote>({
    { 0, 0.0, 1.0, 76 }, { 0, 1.0, 0.5, 79 }, { 0, 1.5, 0.5, 84 }, { 0, 2.0, 0.5, 83 }, { 0, 2.5, 0.5, 84 }, { 0, 3.0, 1.0, 79 },
    { 1, 0.0, 1.0, 81 }, { 1, 1.0, 0.5, 79 }, { 1, 1.5, 0.5, 81 }, { 1, 2.0, 1.0, 84 }, { 1, 3.0, 0.5, 81 }, { 1, 3.5, 0.5, 79 },
    { 2, 0.0, 0.5, 77 }, { 2, 0.5, 0.5, 79 }, { 2, 1.0, 1.0, 81 }, { 2, 2.0, 0.5, 84 }, { 2, 2.5, 0.5, 81 }, { 2, 3.0, 1.0, 77 },
    { 3, 0.0, 1.5, 79 }, { 3, 1.5, 0.5, 74 }, { 3, 2.0, 0.5, 79 }, { 3, 2.5, 0.5, 81 }, { 3, 3.0, 0.5, 83 }, { 3, 3.5, 0.5, 74 },
    { 4, 0.0, 1.0, 76 }, { 4, 1.0, 0.5, 79 }, { 4, 1.5, 0.5, 84 }, { 4, 2.0, 0.5, 88 }, { 4, 2.5, 0.5, 86 }, { 4, 3.0, 1.0, 84 },
    { 5, 0.0, 0.5, 81 }, { 5, 0.5, 0.5, 83 }, { 5, 1.0, 1.0, 84 }, { 5, 2.0, 1.0, 88 }, { 5, 3.0, 0.5, 84 }, { 5, 3.5, 0.5, 83 },
    { 6, 0.0, 0.5, 86 }, { 6, 0.5, 0.5, 84 }, { 6, 1.0, 1.0, 81 }, { 6, 2.0, 0.5, 77 }, { 6, 2.5, 0.5, 79 }, { 6, 3.0, 1.0, 81 },
    { 7, 0.0, 2.0, 79 }, { 7, 2.0, 0.5, 83 }, { 7, 2.5, 0.5, 86 }, { 7, 3.0, 0.5, 79 }, { 7, 3.5, 0.5, 83 },
    { 8, 0.0, 0.5, 81 }, { 8, 0.5, 0.5, 84 }, { 8, 1.0, 1.0, 89 }, { 8, 2.0, 0.5, 88 }, { 8, 2.5, 0.5, 86 }, { 8, 3.0, 1.0, 84 },
    { 9, 0.0, 0.5, 83 }, { 9, 0.5, 0.5, 86 }, { 9, 1.0, 1.0, 91 }, { 9, 2.0, 0.5, 89 }, { 9, 2.5, 0.5, 88 }, { 9, 3.0, 1.0, 86 },
    { 10, 0.0, 0.5, 88 }, { 10, 0.5, 0.5, 86 }, { 10, 1.0, 1.0, 83 }, { 10, 2.0, 0.5, 84 }, { 10, 2.5, 0.5, 83 }, { 10, 3.0, 1.0, 81 },
    { 11, 0.0, 1.0, 86 }, { 11, 1.0, 0.5, 84 }, { 11, 1.5, 0.5, 81 }, { 11, 2.0, 1.0, 83 }, { 11, 3.0, 0.5, 79 },
});

// The root is used only by the bass line, the tones only by the pads and plucks. A tone of 0 marks
// an unused slot and is skipped, so chords of three and four notes share one type.
struct Chord {
    int root;
    std::array<int, 4> tones;
};

constexpr Chord C_MAJOR{ 48, { 60, 64, 67, 0 } };
constexpr Chord A_MINOR{ 45, { 57, 60, 64, 0 } };
constexpr Chord F_MAJOR{ 41, { 57, 60, 65, 0 } };
constexpr Chord G_MAJOR{ 43, { 55, 59, 62, 0 } };
constexpr Chord G_SEVENTH{ 43, { 55, 59, 62, 65 } };
constexpr Chord E_MINOR{ 40, { 55, 59, 64, 0 } };
constexpr Chord D_MINOR{ 50, { 57, 62, 65, 0 } };

// One chord per half bar; the last bar lands on G so the loop resolves into its first C.
constexpr std::array<Chord, MUSIC_BARS * 2> CHORDS{ {
    C_MAJOR, C_MAJOR, A_MINOR, A_MINOR, F_MAJOR, F_MAJOR, G_MAJOR, G_MAJOR,
    C_MAJOR, C_MAJOR, A_MINOR, A_MINOR, F_MAJOR, F_MAJOR, G_MAJOR, G_SEVENTH,
    F_MAJOR, F_MAJOR, G_MAJOR, G_MAJOR, E_MINOR, A_MINOR, D_MINOR, G_MAJOR,
} };

// Beat and length are in beats within a bar; interval is in semitones above the root of the chord
// sounding at that beat.
struct BassStep {
    double beat;
    double length;
    int interval;
};

// An interval of 7 is a fifth and 12 an octave. Each step's length runs out before the next step
// begins.
constexpr std::array<BassStep, 5> BASS_PATTERN{ {
    { 0.0, 0.75, 0 }, { 1.5, 0.45, 0 }, { 2.0, 0.75, 7 }, { 3.0, 0.45, 12 }, { 3.5, 0.45, 7 },
} };

double MusicBeatSeconds()
{
    return static_cast<double>(MUSIC_SAMPLES_PER_BEAT) / MUSIC_RATE;
}

// Takes beats from the start of the piece. The finest grid used here is a quarter beat, 2625
// samples, so rounding only absorbs floating-point error and never shifts a note.
std::size_t MusicOffset(double absoluteBeat)
{
    return static_cast<std::size_t>(std::llround(absoluteBeat * MUSIC_SAMPLES_PER_BEAT));
}

// Divides by the two beats of a half bar and drops the fraction: beat 43.5 gives 21, the A minor
// in the second half of the eleventh bar. A beat at or past the end gets the last chord; a
// negative beat must not be passed.
const Chord& ChordAt(double absoluteBeat)
{
    const auto half = static_cast<std::size_t>(absoluteBeat / (BEATS_PER_BAR / 2.0));
    return CHORDS[std::min(half, CHORDS.size() - 1)];
}

// Damped feedback echo computed around the loop until it settles, so the repeats of the last
// bar are already present under the first one.
SampleBuffer LoopEcho(const SampleBuffer& dry, std::size_t delay, float feedback, double dampingHz)
{
    // The music echo uses a delay of 7875 samples, so one trip round the loop already holds 64
    // repeats, each scaled by the feedback. The filter keeps its state between passes, so the
    // start of a pass follows on from the end of the one before.
    constexpr int SETTLE_PASSES = 6;
    const std::size_t size = dry.Size();
    SampleBuffer wet(dry.SampleRate(), size);
    Biquad damping = Biquad::LowPass(dry.SampleRate(), dampingHz, 0.6);
    for (int pass = 0; pass < SETTLE_PASSES; ++pass) {
        for (std::size_t i = 0; i < size; ++i) {
            // Adding size before subtracting keeps the unsigned index from wrapping below zero: i
            // = 0 with a delay of 7875 in 504000 samples reads 496125. An empty buffer never gets
            // here, so there is no modulo by zero.
            const std::size_t source = (i + size - delay % size) % size;
            // For the first delay samples wet[source] is still the previous pass's tail, which is
            // how the end of the loop feeds its start. The dry signal is not part of the result,
            // so the caller mixes it in separately.
            wet[i] = damping.Process(dry[source] + feedback * wet[source]);
        }
    }
    return wet;
}

FmTone LeadTone()
{
    FmTone tone;
    tone.ratio = 1.0;
    tone.indexStart = 2.2;
    tone.indexEnd = 0.5;
    tone.indexDecay = 0.06;
    tone.attack = 0.004;
    tone.decay = 0.45;
    tone.release = 0.07;
    return tone;
}

// RenderWin copies this tone for its final chord and overrides four fields there, so a change to
// ratio, indexDecay or attack is heard in the chord as well as in the arpeggio.
FmTone BellTone()
{
    FmTone tone;
    tone.ratio = 1.0;
    tone.indexStart = 2.6;
    tone.indexEnd = 0.6;
    tone.indexDecay = 0.05;
    tone.attack = 0.002;
    tone.decay = 0.35;
    tone.release = 0.12;
    return tone;
}

void ApplyHighPass(SampleBuffer& buffer, double frequency)
{
    Biquad filter = Biquad::HighPass(buffer.SampleRate(), frequency, 0.7);
    buffer.Filter(filter);
}

// Filters in place with a new filter on each call, so pass a voice whole; cutting it into pieces
// would restart the filter at each cut.
void ApplyLowPass(std::vector<float>& voice, int sampleRate, double frequency, double q)
{
    Biquad filter = Biquad::LowPass(sampleRate, frequency, q);
    for (float& sample : voice) {
        sample = filter.Process(sample);
    }
}

void ApplyHighPass(std::vector<float>& voice, int sampleRate, double frequency, double q)
{
    Biquad filter = Biquad::HighPass(sampleRate, frequency, q);
    for (float& sample : voice) {
        sample = filter.Process(sample);
    }
}

void ApplyBandPass(std::vector<float>& voice, int sampleRate, double frequency, double q)
{
    Biquad filter = Biquad::BandPass(sampleRate, frequency, q);
    for (float& sample : voice) {
        sample = filter.Process(sample);
    }
}

void FinishEffect(SampleBuffer& clip, float peakDb, double fadeIn, double fadeOut)
{
    // Removing the offset shifts the wave and so its peak, which is why it comes before Master.
    // The fades come last so that neither step can move the faded ends.
    clip.RemoveDcOffset();
    clip.Master(peakDb);
    clip.FadeIn(fadeIn);
    clip.FadeOut(fadeOut);
}

// Brass-like tone for the lose jingle: a band-limited sawtooth under a resonant low-pass whose
// cutoff opens and closes, which is what makes a muted horn say "wah".
struct HornNote {
    // May be fractional, since it is only turned into a frequency.
    double midi;
    // Seconds until the release starts. It must be above zero, because Horn divides by it.
    double gate;
    // Openings per second of the low-pass; 0 selects a single opening spread over the gate.
    double wahRate;
    // In semitones either side of the note.
    double vibratoDepth;
    // How many semitones the pitch has sunk by the end of the gate.
    double droopSemitones;
};

// Builds one note sample by sample: pitch with vibrato and droop, then the cutoff, the sawtooth,
// and last the level. The result outlasts the gate by six release times, so a gate of 0.22 s gives
// 0.52 s of sound.
std::vector<float> Horn(int sampleRate, const HornNote& note)
{
    constexpr double RELEASE = 0.05;
    constexpr int MAX_PARTIALS = 40;
    const double length = note.gate + RELEASE * 6.0;
    const auto count = static_cast<std::size_t>(std::ceil(length * sampleRate));
    std::vector<float> out(count);
    Biquad mute;
    const double baseHz = MidiToHz(note.midi);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double vibratoRamp = std::clamp(t / 0.25, 0.0, 1.0);
        const double vibrato = note.vibratoDepth * vibratoRamp * std::sin(TWO_PI * 5.5 * t);
        // The cube keeps the sag for the end: with 1.2 semitones, half the gate has lost only
        // 0.15. The clamp then holds the full droop through the release.
        const double droop = note.droopSemitones * std::pow(std::clamp(t / note.gate, 0.0, 1.0), 3.0);
        const double hz = baseHz * std::pow(2.0, (vibrato - droop) / 12.0);

        double wah = 0.0;
        if (note.wahRate > 0.0) {
            // Starts closed. At 3.4 openings a second it is first fully open after about 0.15 s,
            // and the exponential makes each later opening smaller.
            wah = (0.5 - 0.5 * std::cos(TWO_PI * note.wahRate * t)) * std::exp(-t / 1.2);
        } else {
            // One arch that is closed at both ends and widest in mid-gate. The clamp keeps the
            // sine from going negative, for which a power of 1.5 would give NaN.
            wah = std::pow(std::sin(std::numbers::pi * std::clamp(t / note.gate, 0.0, 1.0)), 1.5);
        }
        // The cutoff moves between 260 and 1960 Hz. Setting it for each sample is fine because the
        // setter keeps the filter state.
        mute.SetLowPass(sampleRate, 260.0 + 1700.0 * wah, 3.2);

        double saw = 0.0;
        // Harmonics stop below 45% of the sample rate so that none folds back as a false tone. For
        // MIDI 58, about 233 Hz, the cap of 40 is reached first, near 9300 Hz.
        for (int k = 1; k <= MAX_PARTIALS && hz * k < sampleRate * 0.45; ++k) {
            saw += std::sin(phase * k) / k;
        }
        // The phase is accumulated instead of computed from t, so a changing pitch leaves no
        // jumps. Wrapping it at a full turn is harmless because the partials are whole multiples.
        phase = std::fmod(phase + TWO_PI * hz / sampleRate, TWO_PI);

        double level = std::min(t / 0.03, 1.0);
        if (t > note.gate) {
            level *= std::exp(-(t - note.gate) / RELEASE);
        }
        // After six release times about 0.25% of the level is left; this 4 ms ramp takes it to
        // zero.
        level *= std::clamp((length - t) / 0.004, 0.0, 1.0);
        // The level is applied after the filter, so the ringing of the resonance is faded too.
        out[i] = static_cast<float>(mute.Process(static_cast<float>(saw * 0.5)) * level);
    }
    return out;
}

// Hollow wooden knock: a pitch-dropping tone with an inharmonic overtone and a click on top.
std::vector<float> Bonk(int sampleRate, Random& random)
{
    constexpr double LENGTH = 0.18;
    const auto count = static_cast<std::size_t>(std::ceil(LENGTH * sampleRate));
    std::vector<float> out(count);
    std::vector<float> click = NoiseBurst(sampleRate, random, 0.0002, 0.0015, 0.01);
    ApplyBandPass(click, sampleRate, 2500.0, 1.2);
    double phase = 0.0;
    double overtone = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Falls from 690 Hz towards 430 Hz and is at about 526 Hz after 25 ms.
        const double hz = 430.0 + 260.0 * std::exp(-t / 0.025);
        const double tail = std::clamp((LENGTH - t) / 0.004, 0.0, 1.0);
        const double attack = std::min(t / 0.001, 1.0);
        const double body = std::sin(phase) * std::exp(-t / 0.055) + 0.45 * std::sin(overtone) * std::exp(-t / 0.02);
        out[i] = static_cast<float>(body * attack * tail);
        // The click is far shorter than the knock, so its end has to be checked.
        if (i < click.size()) {
            out[i] += 0.6f * click[i];
        }
        phase += TWO_PI * hz / sampleRate;
        // The overtone needs a phase of its own because 2.32 is not a whole multiple. Neither
        // phase is wrapped; the main one runs only about 84 cycles in 0.18 s.
        overtone += TWO_PI * hz * 2.32 / sampleRate;
    }
    return out;
}

} // namespace

SampleBuffer RenderMusic()
{
    const int sampleRate = MUSIC_RATE;
    const std::size_t totalBeats = static_cast<std::size_t>(MUSIC_BARS) * BEATS_PER_BAR;
    const std::size_t length = totalBeats * MUSIC_SAMPLES_PER_BEAT;
    const double beat = MusicBeatSeconds();
    Random random(0x1A7C0FFEEULL);

    // The four layers stay apart until the final mix because only the lead and the keys are
    // echoed.
    SampleBuffer lead(sampleRate, length);
    SampleBuffer keys(sampleRate, length);
    SampleBuffer bass(sampleRate, length);
    SampleBuffer drums(sampleRate, length);

    const FmTone leadTone = LeadTone();
    for (const MelodyNote& note : MELODY) {
        const double at = note.bar * BEATS_PER_BAR + note.beat;
        const double hz = MidiToHz(note.midi);
        // Notes off the beat sit back a little, which gives the line its bounce.
        const float accent = std::fmod(note.beat, 1.0) == 0.0 ? 1.0f : 0.82f;
        // Sounding for 90% of the written length leaves a small gap before the next note: a
        // one-beat note lasts about 0.43 s of its 0.48 s.
        lead.MixAt(MusicOffset(at), FmNote(sampleRate, hz, note.length * beat * 0.9, leadTone), 0.30f * accent, true);
        if (note.bar >= B_SECTION_BAR) {
            lead.MixAt(MusicOffset(at), Glockenspiel(sampleRate, hz * 2.0, note.length * beat), 0.07f * accent, true);
        }
    }

    for (std::size_t half = 0; half < CHORDS.size(); ++half) {
        const Chord& chord = CHORDS[half];
        const double start = static_cast<double>(half) * BEATS_PER_BAR / 2.0;
        for (const int tone : chord.tones) {
            if (tone == 0) {
                continue;
            }
            const double hz = MidiToHz(tone);
            keys.MixAt(MusicOffset(start), Pad(sampleRate, hz, 2.0 * beat - 0.05), 0.035f, true);
            // Plucks fall between the beats, where the kick and the snap are silent, except for
            // the extra kick of each fourth bar.
            for (const double offbeat : { 0.5, 1.5 }) {
                keys.MixAt(MusicOffset(start + offbeat), Pluck(sampleRate, hz, 0.3 * beat), 0.09f, true);
            }
        }
    }

    for (std::size_t bar = 0; bar < MUSIC_BARS; ++bar) {
        const double barStart = static_cast<double>(bar * BEATS_PER_BAR);
        for (const BassStep& step : BASS_PATTERN) {
            const double at = barStart + step.beat;
            // The chord is looked up for each step and not once a bar, so the bass follows a
            // change on the third beat. Over the G seventh, the step at beat 3 plays 43 + 12 = 55.
            const double hz = MidiToHz(ChordAt(at).root + step.interval);
            bass.MixAt(MusicOffset(at), Bass(sampleRate, hz, step.length * beat), 0.34f, true);
        }

        // Needs no random numbers, so one rendering serves each kick of the bar. Snaps and shakers
        // are rendered per hit and draw fresh noise.
        const std::vector<float> kick = Thump(sampleRate, 150.0, 48.0, 0.025, 0.11, 0.22);
        drums.MixAt(MusicOffset(barStart), kick, 0.55f, true);
        drums.MixAt(MusicOffset(barStart + 2.0), kick, 0.5f, true);
        // True for the fourth, eighth and twelfth bars, where an extra kick leads into the next
        // phrase.
        if (bar % 4 == 3) {
            drums.MixAt(MusicOffset(barStart + 3.5), kick, 0.35f, true);
        }
        drums.MixAt(MusicOffset(barStart + 1.0), Snap(sampleRate, random), 0.2f, true);
        drums.MixAt(MusicOffset(barStart + 3.0), Snap(sampleRate, random), 0.2f, true);

        const bool busy = bar >= B_SECTION_BAR;
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            // Four sixteenths make a beat, so a remainder of 2 is the half beat: sixteenth 6 falls
            // on beat 1.5. These hits are the loudest and longest.
            const bool offbeat = sixteenth % 4 == 2;
            const bool onbeat = sixteenth % 4 == 0;
            if (!offbeat && !onbeat && !busy) {
                continue;
            }
            const float gain = offbeat ? 0.09f : (onbeat ? 0.05f : 0.035f);
            const double at = barStart + sixteenth * 0.25;
            drums.MixAt(MusicOffset(at), Shaker(sampleRate, random, offbeat ? 0.022 : 0.012), gain, true);
        }
    }

    // Dotted-eighth echo on the melody and chords only; echoing kick and bass would smear the groove.
    const auto echoDelay = static_cast<std::size_t>(MUSIC_SAMPLES_PER_BEAT * 3 / 4);
    SampleBuffer leadEcho = LoopEcho(lead, echoDelay, 0.35f, 3500.0);
    SampleBuffer keysEcho = LoopEcho(keys, echoDelay, 0.25f, 2500.0);

    SampleBuffer mix(sampleRate, length);
    // The echo buffers hold only the repeats, so the dry layers go in at full level beside them.
    mix.Mix(lead, 1.0f);
    mix.Mix(leadEcho, 0.22f);
    mix.Mix(keys, 1.0f);
    mix.Mix(keysEcho, 0.15f);
    mix.Mix(bass, 1.0f);
    mix.Mix(drums, 1.0f);

    mix.RemoveDcOffset();
    Biquad rumbleCut = Biquad::HighPass(sampleRate, 35.0, 0.7);
    mix.FilterLooped(rumbleCut);
    // No fades follow, unlike in the effects: they would leave a dip each time the loop comes
    // round.
    mix.Master(MUSIC_PEAK_DB);
    return mix;
}

SampleBuffer RenderWin()
{
    const int sampleRate = EFFECT_RATE;
    SampleBuffer clip(sampleRate, static_cast<std::size_t>(1.9 * sampleRate));
    Random random(0x57A4ULL);

    constexpr std::array<int, 5> ARPEGGIO{ { 72, 76, 79, 84, 88 } };
    constexpr double STEP = 0.075;
    const FmTone bell = BellTone();
    for (std::size_t i = 0; i < ARPEGGIO.size(); ++i) {
        const double at = STEP * static_cast<double>(i);
        const double hz = MidiToHz(ARPEGGIO[i]);
        // Grows from 0.7 on the first note to 1.0 on the fifth, which starts at 0.30 s, just ahead
        // of the chord.
        const float rise = 0.7f + 0.075f * static_cast<float>(i);
        clip.MixAt(clip.IndexAt(at), FmNote(sampleRate, hz, 0.15, bell), 0.5f * rise);
        clip.MixAt(clip.IndexAt(at), Glockenspiel(sampleRate, hz * 2.0, 0.15), 0.2f * rise);
    }

    // The landing chord swells and shimmers with a gentle tremolo.
    constexpr double CHORD_AT = 0.40;
    constexpr std::array<int, 4> CHORD{ { 84, 88, 91, 96 } };
    FmTone chordTone = bell;
    chordTone.indexStart = 1.8;
    chordTone.indexEnd = 0.8;
    chordTone.decay = 0.8;
    chordTone.release = 0.2;
    // The chord has its own buffer so that the tremolo touches neither the arpeggio already in the
    // clip nor the sparkles added later.
    SampleBuffer chord(sampleRate, clip.Size());
    for (const int note : CHORD) {
        chord.MixAt(chord.IndexAt(CHORD_AT), FmNote(sampleRate, MidiToHz(note), 0.9, chordTone), 0.28f);
    }
    for (const int note : { 48, 60 }) {
        chord.MixAt(chord.IndexAt(CHORD_AT), Bass(sampleRate, MidiToHz(note), 0.9), 0.3f);
    }
    for (std::size_t i = 0; i < chord.Size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The gain swings between 0.82 and 1.18, seven times a second.
        chord[i] *= static_cast<float>(1.0 + 0.18 * std::sin(TWO_PI * 7.0 * t));
    }
    clip.Mix(chord, 1.0f);

    // Sparkles: random high pentatonic pings thinning out as the chord fades.
    constexpr std::array<int, 6> SPARKLE_NOTES{ { 96, 98, 100, 103, 105, 108 } };
    constexpr int SPARKLE_COUNT = 16;
    for (int i = 0; i < SPARKLE_COUNT; ++i) {
        const double spread = static_cast<double>(i) / SPARKLE_COUNT;
        // Squaring the spread widens the gaps: before the random shift, sparkle 0 falls at 0.32 s,
        // 8 at about 0.61 s and 15 at about 1.33 s.
        const double at = 0.32 + 1.15 * spread * spread + random.Range(0.0f, 0.05f);
        const int note = SPARKLE_NOTES[random.NextU32() % SPARKLE_NOTES.size()];
        const float gain = random.Range(0.08f, 0.18f) * static_cast<float>(1.0 - 0.6 * spread);
        clip.MixAt(clip.IndexAt(at), Glockenspiel(sampleRate, MidiToHz(note), 0.05), gain);
    }

    std::vector<float> shimmer = NoiseBurst(sampleRate, random, 0.35, 0.3, 1.9);
    ApplyHighPass(shimmer, sampleRate, 7000.0, 0.7);
    clip.MixAt(0, shimmer, 0.06f);

    FinishEffect(clip, EFFECT_PEAK_DB, 0.001, 0.12);
    return clip;
}

SampleBuffer RenderLose()
{
    const int sampleRate = EFFECT_RATE;
    SampleBuffer clip(sampleRate, static_cast<std::size_t>(1.6 * sampleRate));

    // Chromatic slide down; the last note wobbles "wah-wah" and sags at the end.
    constexpr std::array<HornNote, 4> NOTES{ {
        { 58.0, 0.22, 0.0, 0.0, 0.0 },
        { 57.0, 0.22, 0.0, 0.0, 0.0 },
        { 56.0, 0.22, 0.0, 0.0, 0.0 },
        { 55.0, 0.62, 3.4, 0.35, 1.2 },
    } };
    constexpr double STEP = 0.27;
    for (std::size_t i = 0; i < NOTES.size(); ++i) {
        // Notes start 0.27 s apart, so the release of one runs under the next. The last would end
        // at 0.81 + 0.62 + 0.30 = 1.73 s, beyond the 1.6 s clip, but by then its release is down
        // to about 3% and the closing fade covers the rest.
        clip.MixAt(clip.IndexAt(STEP * static_cast<double>(i)), Horn(sampleRate, NOTES[i]), 1.0f);
    }

    FinishEffect(clip, EFFECT_PEAK_DB, 0.002, 0.1);
    return clip;
}

SampleBuffer RenderClick()
{
    const int sampleRate = EFFECT_RATE;
    SampleBuffer clip(sampleRate, static_cast<std::size_t>(0.08 * sampleRate));
    Random random(0xC11CULL);

    clip.MixAt(0, Thump(sampleRate, 2200.0, 900.0, 0.006, 0.010, 0.05), 0.8f);
    clip.MixAt(0, Thump(sampleRate, 620.0, 380.0, 0.010, 0.018, 0.06), 0.45f);
    std::vector<float> tick = NoiseBurst(sampleRate, random, 0.0003, 0.0015, 0.01);
    // Filtered before mixing, so only the noise loses its low end and the two thumps keep theirs.
    ApplyHighPass(tick, sampleRate, 3000.0, 0.7);
    clip.MixAt(0, tick, 0.5f);

    FinishEffect(clip, EFFECT_PEAK_DB, 0.0005, 0.02);
    return clip;
}

SampleBuffer RenderBomb()
{
    const int sampleRate = EFFECT_RATE;
    SampleBuffer clip(sampleRate, static_cast<std::size_t>(1.2 * sampleRate));
    Random random(0xB0B0ULL);

    clip.MixAt(0, NoiseBurst(sampleRate, random, 0.0005, 0.006, 0.05), 0.9f);

    // The body's low-pass closes from a bright blast down to a dull roar.
    std::vector<float> body = NoiseBurst(sampleRate, random, 0.002, 0.22, 1.1);
    Biquad sweep;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The cutoff starts at 5140 Hz, is near 1980 Hz after 0.12 s and settles towards 140 Hz.
        // One filter runs through the whole burst, so its state carries across the changes.
        sweep.SetLowPass(sampleRate, 140.0 + 5000.0 * std::exp(-t / 0.12), 0.9);
        body[i] = sweep.Process(body[i]);
    }
    clip.MixAt(0, body, 1.0f);

    std::vector<float> thump = Thump(sampleRate, 110.0, 38.0, 0.05, 0.22, 0.7);
    for (float& sample : thump) {
        // Soft clipping: a sample of 1.0 becomes about 0.92, and no sample can leave the range
        // from -1 to 1, while quiet parts gain up to 1.6 times.
        sample = std::tanh(1.6f * sample);
    }
    clip.MixAt(0, thump, 1.0f);

    // Brown noise for the rumble that hangs after the blast. The envelope goes on after the
    // integrator and the filter, whose memory would otherwise leave a step where the burst ends.
    std::vector<float> rumble(clip.Size());
    float integrated = 0.0f;
    for (float& sample : rumble) {
        // The factor 0.995 lets old input leak away; a plain running sum would wander off without
        // limit.
        integrated = 0.995f * integrated + 0.05f * random.NextBipolar();
        sample = integrated;
    }
    ApplyLowPass(rumble, sampleRate, 150.0, 0.7);
    for (std::size_t i = 0; i < rumble.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        rumble[i] *= static_cast<float>(std::min(t / 0.01, 1.0) * std::exp(-t / 0.45));
    }
    float rumblePeak = 0.0f;
    for (const float sample : rumble) {
        rumblePeak = std::max(rumblePeak, std::fabs(sample));
    }
    // The level of filtered noise is hard to foresee, so it is measured and scaled to a peak of
    // 0.5. Silence gets a gain of 0 instead of a division by zero.
    clip.MixAt(0, rumble, rumblePeak > 0.0f ? 0.5f / rumblePeak : 0.0f);

    constexpr int DEBRIS_COUNT = 25;
    for (int i = 0; i < DEBRIS_COUNT; ++i) {
        const double at = random.Range(0.05f, 0.9f);
        std::vector<float> crackle = NoiseBurst(sampleRate, random, 0.0003, random.Range(0.004f, 0.01f), 0.05);
        ApplyBandPass(crackle, sampleRate, random.Range(1500.0f, 5000.0f), 2.0);
        // Later debris is quieter: a piece at 0.35 s has about 37% of the level it would have at
        // the start.
        const float gain = random.Range(0.1f, 0.35f) * static_cast<float>(std::exp(-at / 0.35));
        clip.MixAt(clip.IndexAt(at), crackle, gain);
    }

    // Runs before FinishEffect because filtering changes the peak that Master sets.
    ApplyHighPass(clip, 25.0);
    FinishEffect(clip, -1.5f, 0.0005, 0.15);
    return clip;
}

SampleBuffer RenderShot()
{
    const int sampleRate = EFFECT_RATE;
    SampleBuffer clip(sampleRate, static_cast<std::size_t>(0.3 * sampleRate));
    Random random(0x5407ULL);

    std::vector<float> crack = NoiseBurst(sampleRate, random, 0.0003, 0.005, 0.04);
    ApplyHighPass(crack, sampleRate, 1800.0, 0.7);
    clip.MixAt(0, crack, 1.0f);

    // Crack, body and tail are separate bursts, each filtered on its own before mixing, from
    // bright and short to dull and long.
    std::vector<float> body = NoiseBurst(sampleRate, random, 0.0005, 0.035, 0.25);
    ApplyLowPass(body, sampleRate, 2200.0, 0.7);
    clip.MixAt(0, body, 0.8f);

    clip.MixAt(0, Thump(sampleRate, 180.0, 55.0, 0.02, 0.06, 0.2), 0.9f);

    std::vector<float> tail = NoiseBurst(sampleRate, random, 0.005, 0.08, 0.3);
    ApplyLowPass(tail, sampleRate, 700.0, 0.7);
    clip.MixAt(0, tail, 0.35f);

    ApplyHighPass(clip, 30.0);
    FinishEffect(clip, -2.0f, 0.0003, 0.05);
    return clip;
}

SampleBuffer RenderDeath()
{
    const int sampleRate = EFFECT_RATE;
    constexpr double LENGTH = 0.72;
    SampleBuffer clip(sampleRate, static_cast<std::size_t>(LENGTH * sampleRate));
    Random random(0xDEADULL);

    clip.MixAt(0, Bonk(sampleRate, random), 1.0f);

    // Slide-whistle fall: exponential glide with a wobble, soft odd harmonic for a hollow tone.
    constexpr double FALL_AT = 0.07;
    constexpr double FALL_TIME = 0.6;
    constexpr double FROM_HZ = 1100.0;
    constexpr double TO_HZ = 160.0;
    // The whistle enters while the 0.18 s knock is still sounding, so the loop below adds to the
    // clip instead of overwriting it.
    const std::size_t start = clip.IndexAt(FALL_AT);
    double phase = 0.0;
    for (std::size_t i = start; i < clip.Size(); ++i) {
        const double t = static_cast<double>(i - start) / sampleRate;
        const double glide = std::clamp(t / FALL_TIME, 0.0, 1.0);
        // The glide covers equal musical intervals in equal times: halfway, at 0.3 s, it is at
        // about 420 Hz and not at the average of 630. The wobble adds up to 2.5% either way.
        const double hz = FROM_HZ * std::pow(TO_HZ / FROM_HZ, glide) * (1.0 + 0.025 * std::sin(TWO_PI * 8.0 * t));
        // Fades from 0.42 s to silence at 0.6 s of the fall, about 0.05 s before the clip ends.
        const double level = std::min(t / 0.02, 1.0) * std::clamp((FALL_TIME - t) / 0.18, 0.0, 1.0);
        // The harmonic is a whole multiple of the phase, so the wrap below causes no jump in it.
        const double tone = std::sin(phase) + 0.12 * std::sin(3.0 * phase);
        clip[i] += static_cast<float>(0.55 * tone * level);
        phase = std::fmod(phase + TWO_PI * hz / sampleRate, TWO_PI);
    }

    FinishEffect(clip, EFFECT_PEAK_DB, 0.0005, 0.04);
    return clip;
}

SampleBuffer RenderDraw()
{
    const int sampleRate = EFFECT_RATE;
    SampleBuffer clip(sampleRate, static_cast<std::size_t>(0.04 * sampleRate));
    Random random(0xD4A3ULL);

    std::vector<float> grain = NoiseBurst(sampleRate, random, 0.0005, 0.003, 0.03);
    ApplyBandPass(grain, sampleRate, 4000.0, 1.5);
    clip.MixAt(0, grain, 1.0f);
    clip.MixAt(0, Thump(sampleRate, 3200.0, 2400.0, 0.004, 0.005, 0.03), 0.3f);

    Biquad soften = Biquad::LowPass(sampleRate, 9000.0, 0.7);
    // Softens grain and thump together, and before mastering, so the final peak is still the one
    // asked for.
    clip.Filter(soften);
    FinishEffect(clip, DRAW_PEAK_DB, 0.0005, 0.015);
    return clip;
}

} // namespace audiogen
