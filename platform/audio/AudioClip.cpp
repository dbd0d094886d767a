// WAV loading through SDL's decoder, and the data codec for clip fields.
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <filesystem>

#include "platform/audio/AudioClips.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace engine {

// Ids start at 1 and rise by one per clip built, so reading the same file again gives a clip with
// a new id.
AudioClip::AudioClip(std::string name, std::string file, float length, int frequency, int channels)
    : _name(std::move(name)),
      _file(std::move(file)),
      _length(length),
      _frequency(frequency),
      _channels(channels),
      _id(s_nextId++) {}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::string& file, const std::string& name) {
    // The error_code overload reports trouble by returning false instead of throwing, so a missing
    // file and an unreachable path both end in the warning.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Warningf("Audio clip '{}' not found ({}); it plays nothing", name, file);
        return nullptr;
    }
    SDL_AudioSpec wavFormat{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &wavFormat, &samples, &bytes)) {
        Log::Warningf("Audio clip '{}' cannot be read from {} ({}); it plays nothing", name, file,
                      SDL_GetError());
        return nullptr;
    }
    // The samples were decoded only to learn their format and byte count, which are held in local
    // values and outlive the buffer.
    SDL_FreeWAV(samples);
    // A frame is one sample for every channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, so 176400
    // bytes at 44100 Hz are 44100 frames, or 1 second. The check below also keeps both later
    // divisions from dividing by zero.
    const int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
    if (frameBytes <= 0 || wavFormat.freq <= 0) {
        Log::Warningf("Audio clip '{}' in {} has no usable sample format; it plays nothing", name, file);
        return nullptr;
    }
    const Uint32 frames = bytes / static_cast<Uint32>(frameBytes);
    const float length = static_cast<float>(static_cast<double>(frames) / wavFormat.freq);
    return std::make_shared<const AudioClip>(name, file, length, wavFormat.freq, wavFormat.channels);
}

bool FieldCodec<AudioClipPtr>::Read(const Json& j, AudioClipPtr& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.Fail("expected the name of a clip in assets/audio (\"music\" for music.wav), got " +
                 JsonExcerpt(j));
        return false;
    }
    const std::string name = j.get<std::string>();
    // Checked here although Load checks again, because Load would only warn; this way a malformed
    // name fails the load of the data, while a well-formed name without a file leaves the field
    // null and still succeeds.
    if (!AudioClips::IsValidName(name)) {
        ctx.Fail("\"" + name + "\" is not a clip name (letters, digits, '_', '-', and '/' between folders)");
        return false;
    }
    out = AudioClips::Load(name);
    return true;
}

}  // namespace engine
