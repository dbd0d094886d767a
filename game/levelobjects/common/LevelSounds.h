// The hazard sounds, played through the GameSounds the app provides when there are any (a test
// scene or a level opened on its own has none); the provider honours the effects switch.
#pragma once

class LevelSounds {
public:
    LevelSounds() = delete;

    static void PlayCannonShot();
    static void PlayExplosion();
    static void PlayStickmanDie();
};
