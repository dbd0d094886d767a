// Audio source playback and its bookkeeping of live voices.
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

AudioBackend* AudioSource::Backend() {
    return _module ? &_module->backend() : nullptr;
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    return std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume();
}

// Without an engine or an audio module the source stays unattached, and each playback call then
// returns early instead of failing.
void AudioSource::Awake() {
    if (!Engine::Exists()) return;
    _module = Engine::Current().GetModule<AudioModule>();
    if (!_module) return;
    _module->Register(this);
    if (clip) _module->backend().Preload(*clip);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Has to come before the module pointer is cleared, because Stop reaches the backend through
    // it.
    Stop();
    if (_module) _module->Unregister(this);
    _module = nullptr;
}

// Forgets the voices without stopping them, since the backend that owns them is going away with
// the module.
void AudioSource::Detach() {
    _module = nullptr;
    _voice = NO_VOICE;
    _oneShots.clear();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioBackend* backend = Backend();
    if (!backend) return;
    // Playing again restarts the source's main voice; one-shots already sounding carry on. The id
    // is cleared before the clip check, so a source without a clip does not keep the id of a
    // stopped voice.
    if (_voice != NO_VOICE) backend->Stop(_voice);
    _voice = NO_VOICE;
    if (!clip) {
        if (!_reportedNoClip) Log::Warningf("The audio source on '{}' has no clip to play", name());
        _reportedNoClip = true;
        return;
    }
    _appliedVolume = EffectiveVolume();
    _voice = backend->Play(*clip, {_appliedVolume, loop, false, name(), GetInstanceID()});
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
    if (!isActiveAndEnabled() || !shot) return;
    AudioBackend* backend = Backend();
    if (!backend) return;
    // Ended shots are dropped whenever a new one starts, which keeps the list short. Paused shots
    // count as alive and stay, so UnPause can still find them.
    std::erase_if(_oneShots, [backend](const OneShot& s) { return !backend->IsAlive(s.voice); });
    const float scale = std::max(0.0f, volumeScale);
    _appliedVolume = EffectiveVolume();
    const VoiceId voice =
        backend->Play(*shot, {_appliedVolume * scale, false, true, name(), GetInstanceID()});
    if (voice != NO_VOICE) _oneShots.push_back({voice, scale});
}

void AudioSource::Stop() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (_voice != NO_VOICE) backend->Stop(_voice);
    _voice = NO_VOICE;
    for (const OneShot& s : _oneShots) backend->Stop(s.voice);
    _oneShots.clear();
}

void AudioSource::Pause() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    // No check for NO_VOICE is needed, as the backend ignores ids it does not know.
    backend->Pause(_voice);
    for (const OneShot& s : _oneShots) backend->Pause(s.voice);
}

void AudioSource::UnPause() {
    if (!isActiveAndEnabled()) return;
    AudioBackend* backend = Backend();
    if (!backend) return;
    backend->Resume(_voice);
    for (const OneShot& s : _oneShots) backend->Resume(s.voice);
}

bool AudioSource::isPlaying() const {
    return _module && _voice != NO_VOICE && _module->backend().IsPlaying(_voice);
}

void AudioSource::PushVolume() {
    // Also protects the module access below: a voice is only gained through a module, and losing
    // the module clears all voices first.
    if (_voice == NO_VOICE && _oneShots.empty()) return;
    const float v = EffectiveVolume();
    if (v == _appliedVolume) return;
    _appliedVolume = v;
    AudioBackend& backend = _module->backend();
    backend.SetVolume(_voice, v);
    // The stored scale is applied afresh: with volume 0.8 and the listener going from 1 to 0.5, v
    // falls from 0.8 to 0.4 and a shot of scale 0.5 from 0.4 to 0.2.
    for (const OneShot& s : _oneShots) backend.SetVolume(s.voice, v * s.scale);
}

}  // namespace engine
