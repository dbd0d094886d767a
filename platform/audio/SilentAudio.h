// A backend that plays nothing and records every sound it was asked for: headless runs, machines
// without a sound device and tests. Voices end after their clip's length of real frame time.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

enum class AudioAction { Play, Stop, Pause, Resume };

struct AudioRecord {
    AudioAction action = AudioAction::Play;
    std::string clip;
    std::string source;  // name of the source's object
    int sourceId = 0;    // instance id of the source component
    bool oneShot = false;
    bool loop = false;
    float volume = 1;
    float time = 0;  // game time (Time::time) of the call
    long frame = 0;
};

class SilentAudio : public AudioBackend {
public:
    const char* name() const override { return "silent"; }

    VoiceId Play(const AudioClip& clip, const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsAlive(VoiceId voice) const override;
    void Update(float unscaledDt) override;

    const std::vector<AudioRecord>& records() const { return _records; }
    // Plays (one-shots included) of a clip, by clip name.
    int PlayCount(const std::string& clip) const;
    // The voices alive now (playing or paused), as their Play records with the current volume.
    std::vector<AudioRecord> alive() const;
    void ClearRecords() { _records.clear(); }

private:
    struct Voice {
        VoiceId id;
        AudioRecord started;
        float length;
        float elapsed = 0;
        bool paused = false;
    };
    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice);
    void Record(AudioAction action, const Voice& voice);

    std::vector<Voice> _voices;
    std::vector<AudioRecord> _records;
    VoiceId _nextId = 1;
};

}  // namespace engine
