// The audio components as data sees them.
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Reflection.h"

namespace engine {

// Each string is the registered name of the member beside it, so a C++ member can be renamed
// without changing that name. PlayOneShot and isPlaying are not registered.
void RegisterAudioTypes() {
    Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
    // Only the type name is registered, with no fields or methods.
    Register<AudioListener>("AudioListener");
}

}  // namespace engine
