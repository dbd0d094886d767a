// The SDL_mixer backend.
#include "platform/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

namespace {
// Scales 0..1 to the mixer's integer range, so 0.5 becomes 64 of 128. The clamp matters below zero
// too: Mix_Volume treats a negative level as a query and would leave the volume unchanged.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string& error) {
    if (s_open) {
        error = "the audio device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, 2, CHUNK_SAMPLES) != 0) {
        error = Mix_GetError();
        // Balances the successful SDL_InitSubSystem above, so a failed open leaves no audio
        // reference behind.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
    // The index in this table is the mixer channel number, so it is sized by what the mixer really
    // allocated.
    audio->_channelVoice.assign(static_cast<size_t>(Mix_AllocateChannels(INITIAL_CHANNELS)), NO_VOICE);
    s_open = true;
    return audio;
}

// Playback is halted before the chunks it reads are freed, and the chunks go while the mixer is
// still open. Clearing s_open last lets Open succeed again.
SdlMixerAudio::~SdlMixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : _chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_open = false;
}

// Decodes a clip on first use and keeps the chunk under the clip's id until destruction. A failed
// id is remembered as well, so later plays neither retry the file nor repeat the warning.
Mix_Chunk* SdlMixerAudio::ChunkFor(const AudioClip& clip) {
    if (auto it = _chunks.find(clip.id()); it != _chunks.end()) return it->second;
    if (_undecodable.contains(clip.id())) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file().c_str());
    if (!chunk) {
        Log::Warningf("Audio clip '{}' cannot be decoded for the device ({}); it plays nothing", clip.name(),
                      Mix_GetError());
        _undecodable.insert(clip.id());
        return nullptr;
    }
    _chunks.emplace(clip.id(), chunk);
    return chunk;
}

void SdlMixerAudio::Preload(const AudioClip& clip) {
    ChunkFor(clip);
}

// Takes the lowest idle channel. A paused channel still counts as playing, so a paused voice keeps
// its place. When all 16 are busy the mixer is asked for 32, and channel 16, the first new one, is
// returned; -1 means no room.
int SdlMixerAudio::FreeChannel() {
    for (size_t c = 0; c < _channelVoice.size(); ++c)
        if (!Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
    const int count = static_cast<int>(_channelVoice.size());
    if (count >= MAX_CHANNELS) return -1;
    const int grown = Mix_AllocateChannels(std::min(MAX_CHANNELS, std::max(1, count * 2)));
    _channelVoice.resize(static_cast<size_t>(grown), NO_VOICE);
    return grown > count ? count : -1;
}

VoiceId SdlMixerAudio::Play(const AudioClip& clip, const VoiceRequest& request) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return NO_VOICE;
    const int channel = FreeChannel();
    if (channel < 0) {
        if (!_reportedFull)
            Log::Warningf("All {} sound channels are busy; '{}' is dropped", MAX_CHANNELS, clip.name());
        // Never reset, so the full mixer is reported once in this object's lifetime.
        _reportedFull = true;
        return NO_VOICE;
    }
    // The volume goes first so the sound never starts at the channel's previous level.
    Mix_Volume(channel, MixerVolume(request.volume));
    if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
        Log::Warningf("Audio clip '{}' could not start ({})", clip.name(), Mix_GetError());
        return NO_VOICE;
    }
    const VoiceId id = _nextId++;
    // Overwrites the id of the sound that last used this channel. Ids are not reused, so an old
    // handle can't reach the new sound.
    _channelVoice[static_cast<size_t>(channel)] = id;
    return id;
}

// An entry outlives its sound when that ends by itself, so a matching id counts only while the
// mixer still reports the channel as playing.
int SdlMixerAudio::ChannelOf(VoiceId voice) const {
    if (voice == NO_VOICE) return -1;
    for (size_t c = 0; c < _channelVoice.size(); ++c)
        if (_channelVoice[c] == voice) return Mix_Playing(static_cast<int>(c)) ? static_cast<int>(c) : -1;
    return -1;
}

void SdlMixerAudio::Stop(VoiceId voice) {
    if (int c = ChannelOf(voice); c >= 0) {
        Mix_HaltChannel(c);
        _channelVoice[static_cast<size_t>(c)] = NO_VOICE;
    }
}

void SdlMixerAudio::Pause(VoiceId voice) {
    if (int c = ChannelOf(voice); c >= 0) Mix_Pause(c);
}

void SdlMixerAudio::Resume(VoiceId voice) {
    if (int c = ChannelOf(voice); c >= 0) Mix_Resume(c);
}

void SdlMixerAudio::SetVolume(VoiceId voice, float volume) {
    if (int c = ChannelOf(voice); c >= 0) Mix_Volume(c, MixerVolume(volume));
}

// Mix_Playing stays true for a paused channel, hence the extra check; IsAlive leaves it out and
// counts paused voices too.
bool SdlMixerAudio::IsPlaying(VoiceId voice) const {
    const int c = ChannelOf(voice);
    return c >= 0 && !Mix_Paused(c);
}

bool SdlMixerAudio::IsAlive(VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

}  // namespace engine
