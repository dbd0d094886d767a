// Death feedback and the loss report, reached through the persistent sound manager and the
// current level controller; either may be missing (a test scene, a level being left).
#include "game/core/DangerContact.h"

#include "game/core/IW_GameUIControl.h"
#include "game/shell/AudioManage.h"

void DangerContact::PlayDeathFeedback() {
    if (auto* audio = AudioManage::Instance.Get()) {
        audio->SoundPlayStickmanDie();
        audio->PlayerVib();
    }
}

void DangerContact::LoseLevel() {
    if (auto* control = IW_GameUIControl::Instance.Get()) control->UIGameOver();
}
