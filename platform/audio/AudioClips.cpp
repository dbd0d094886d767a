// Clip lookup by name and its cache.
#include "platform/audio/AudioClips.h"

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
// The running engine decides first, then a non-empty INKWARD_ASSETS, then the folder fixed at
// build time. It is asked on every lookup, so the answer can change once an engine exists.
std::string AssetsDir() {
    if (Engine::Exists()) return Engine::Current().AssetsDir();
    if (const char* env = std::getenv("INKWARD_ASSETS"); env && *env) return env;
    return INKWARD_ASSETS_DIR;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
}  // namespace

bool AudioClips::IsValidName(const std::string& name) {
    size_t partStart = 0;
    // Runs one step past the end so that the last part is closed like the others: for "sfx/" the
    // slash moves partStart to 4, and the end at 4 finds an empty part. Dots are not name
    // characters, which rules out "..".
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            if (i == partStart) return false;  // empty part: leading, trailing or doubled '/'
            partStart = i + 1;
        } else if (!IsNameChar(name[i])) {
            return false;
        }
    }
    return true;
}

std::string AudioClips::FilePath(const std::string& name) {
    return AssetsDir() + "/audio/" + name + ".wav";
}

AudioClipPtr AudioClips::Load(const std::string& name) {
    if (!IsValidName(name)) {
        Log::Warningf("Audio clip name '{}' is not a valid name; it plays nothing", name);
        return nullptr;
    }
    const std::string file = FilePath(name);
    // Keyed by full path, so the same name under another assets folder is a separate entry.
    if (auto it = s_cache.find(file); it != s_cache.end()) return it->second;
    AudioClipPtr clip = AudioClip::LoadWav(file, name);
    if (clip) s_cache.emplace(file, clip);
    return clip;
}

void AudioClips::ClearCache() {
    s_cache.clear();
}

}  // namespace engine
