#include "game/shell/IW_GameButton.h"

#include "game/shell/AudioManage.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

void IW_GameButton::OnPointerClick(const engine::PointerEventData&) {
    if (auto* audio = AudioManage::Instance.Get()) audio->PlayerClickSound();
    engine::Transform* t = transform();
    const float z = t->localScale().z;
    // A click during the animation starts it again rather than stacking a second one.
    engine::Tweens::Kill(t);
    // In real time, so the buttons of a popup shown while the game is paused still answer.
    engine::Tweens::Scale(t, {PRESSED_SCALE, PRESSED_SCALE, z}, HALF_SECONDS)
        .SetUpdate(true)
        .OnComplete([t, z] { engine::Tweens::Scale(t, {1, 1, z}, HALF_SECONDS).SetUpdate(true); });
}
