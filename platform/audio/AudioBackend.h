// The sound output behind every audio source: the SDL_mixer device or the silent recorder. Each
// played sound is a voice named by an id that is never reused, so a stale id is simply unknown.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace engine {

using VoiceId = std::uint64_t;
inline constexpr VoiceId NO_VOICE = 0;

struct VoiceRequest {
    float volume = 1;  // 0..1, everything (source, one-shot scale, listener) multiplied in
    bool loop = false;
    bool oneShot = false;
    std::string_view sourceName;
    int sourceId = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Decodes ahead of the first play so that starting the music does not stall a frame.
    virtual void Preload(const AudioClip& /*clip*/) {}
    // NO_VOICE when nothing could be played.
    virtual VoiceId Play(const AudioClip& clip, const VoiceRequest& request) = 0;
    // Unknown and ended voices are ignored by all of these.
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Sounding now: started, not paused, not ended.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Started and not ended (a paused voice is alive).
    virtual bool IsAlive(VoiceId voice) const = 0;
    // Once per frame with the frame's real length.
    virtual void Update(float /*unscaledDt*/) {}
};

}  // namespace engine
