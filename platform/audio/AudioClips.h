// The clip cache: clips by name from assets/audio/NAME.wav, each file read once per assets folder.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/audio/AudioClip.h"

namespace engine {

class AudioClips {
public:
    AudioClips() = delete;

    // Null, with a warning naming the file, when the clip is missing or unreadable. Missing files
    // are looked for again on the next call, so a clip added later is found.
    static AudioClipPtr Load(const std::string& name);
    // assets/audio/NAME.wav of the running engine's assets folder.
    static std::string FilePath(const std::string& name);
    // Names come from data: no absolute paths, no "." or ".." parts, nothing outside [A-Za-z0-9_-/].
    static bool IsValidName(const std::string& name);
    static void ClearCache();

private:
    static inline std::unordered_map<std::string, AudioClipPtr> s_cache;
};

}  // namespace engine
