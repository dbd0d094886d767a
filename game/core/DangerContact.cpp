// Death feedback and the loss report, reached through the sounds provided now and the current
// level controller; either may be missing (a test scene, a level being left).
#include "game/core/DangerContact.h"

#include "game/core/GameSounds.h"
#include "game/core/IW_GameUIControl.h"

void DangerContact::PlayDeathFeedback() {
    if (auto* sounds = GameSounds::Current()) {
        sounds->SoundPlayStickmanDie();
        sounds->PlayerVib();
    }
}

void DangerContact::LoseLevel() {
    if (auto* control = IW_GameUIControl::Instance.Get()) control->UIGameOver();
}
