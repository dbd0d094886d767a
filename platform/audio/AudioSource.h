// Plays clips for a scene object: its own clip with Play/Stop/Pause (looping if asked) and any
// number of overlapping one-shots. A disabled source, or one on an inactive object, stays silent
// when asked to play; disabling it stops everything it plays.
#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace engine {

class AudioModule;

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    float volume = 1;
    // Read when the clip starts; changing it during playback takes effect at the next Play.
    bool loop = false;
    bool mute = false;
    // Starts the clip whenever the source becomes enabled on an active object.
    bool playOnAwake = true;

    // Restarts the clip from the beginning.
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    // Pauses and resumes the clip and the one-shots.
    void Pause();
    void UnPause();
    // Never loops and leaves the clip alone; the volume is the source's times `volumeScale`.
    void PlayOneShot(const AudioClipPtr& shot, float volumeScale = 1);
    // The clip (not a one-shot) is sounding.
    bool isPlaying() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioModule;
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    AudioBackend* Backend();
    float EffectiveVolume() const;
    void PushVolume();
    void Detach();

    AudioModule* _module = nullptr;
    VoiceId _voice = NO_VOICE;
    std::vector<OneShot> _oneShots;
    float _appliedVolume = -1;
    bool _registered = false;
    bool _reportedNoClip = false;
};

}  // namespace engine
