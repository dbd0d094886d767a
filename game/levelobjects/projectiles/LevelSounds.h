// The hazard sounds, played through the persistent sound manager when there is one (a test scene
// or a level opened on its own has none); the manager itself honours the effects switch.
#pragma once

class LevelSounds {
public:
    LevelSounds() = delete;

    static void PlayCannonShot();
    static void PlayExplosion();
    static void PlayStickmanDie();
};
