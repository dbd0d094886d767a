// A sound loaded from a WAV file: its name, file and length. Clips are shared and immutable; the
// backends keep their own decoded copies keyed by the clip's id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Reflection.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::string file, float length, int frequency, int channels);

    // Reads a WAV file (any encoding SDL decodes); null, with a warning, when it cannot be used.
    static std::shared_ptr<const AudioClip> LoadWav(const std::string& file, const std::string& name);

    const std::string& name() const { return _name; }
    const std::string& file() const { return _file; }
    // Seconds.
    float length() const { return _length; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    // Unique for the process, so caches never confuse two clips that shared an address.
    std::uint64_t id() const { return _id; }

private:
    static inline std::uint64_t s_nextId = 1;
    std::string _name;
    std::string _file;
    float _length;
    int _frequency;
    int _channels;
    std::uint64_t _id;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// In data a clip is named by its file in assets/audio without the extension: "clip": "music".
// A missing file is not a load error: the field stays empty and the warning says which file.
template <>
struct FieldCodec<AudioClipPtr> {
    static bool Read(const Json& j, AudioClipPtr& out, LoadContext& ctx);
};

}  // namespace engine
