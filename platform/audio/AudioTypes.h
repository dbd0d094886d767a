// Registration of the audio components for data: AudioSource and AudioListener.
#pragma once

namespace engine {

void RegisterAudioTypes();

}  // namespace engine
