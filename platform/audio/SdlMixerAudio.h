// Sound through SDL_mixer: one decoded chunk per clip, one mixer channel per voice. The channel
// count grows when every channel is busy.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudio : public AudioBackend {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int CHUNK_SAMPLES = 1024;
    static constexpr int INITIAL_CHANNELS = 16;
    static constexpr int MAX_CHANNELS = 256;

    // Opens the audio device; null, with the reason in `error`, when there is none. Only one can be
    // open at a time.
    static std::unique_ptr<SdlMixerAudio> Open(std::string& error);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    const char* name() const override { return "sdl_mixer"; }
    void Preload(const AudioClip& clip) override;
    VoiceId Play(const AudioClip& clip, const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsAlive(VoiceId voice) const override;

private:
    SdlMixerAudio() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    // The channel a live voice plays on, else -1.
    int ChannelOf(VoiceId voice) const;
    int FreeChannel();

    static inline bool s_open = false;
    std::unordered_map<std::uint64_t, Mix_Chunk*> _chunks;
    std::unordered_set<std::uint64_t> _undecodable;
    std::vector<VoiceId> _channelVoice;
    VoiceId _nextId = 1;
    bool _reportedFull = false;
};

}  // namespace engine
