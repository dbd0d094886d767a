// The ear of the scene. Sounds are not positioned in this game, so the listener only carries the
// master volume that every voice is multiplied by.
#pragma once

#include "platform/engine/Component.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    // 0..1; applies to sounds already playing from the next frame on.
    static float volume() { return s_volume; }
    static void SetVolume(float value) { s_volume = value < 0 ? 0 : (value > 1 ? 1 : value); }

private:
    static inline float s_volume = 1;
};

}  // namespace engine
