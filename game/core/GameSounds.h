// The sounds and the vibration the level and its objects ask for. The app's sound manager provides
// them and applies the player's switches; without one, nothing plays.
#pragma once

#include "game/core/Provided.h"

class GameSounds : public Provided<GameSounds> {
public:
    virtual void PlayBackgroundSound() = 0;
    virtual void StopBackgroundSound() = 0;
    virtual void SoundPlayStickmanDie() = 0;
    virtual void SoundPlayBomb() = 0;
    virtual void SoundPlayDaiBac() = 0;
    virtual void PlayerVib() = 0;

protected:
    ~GameSounds() = default;
};
