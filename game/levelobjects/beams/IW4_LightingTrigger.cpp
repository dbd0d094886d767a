// The delay is a real-time delayed call bound to this component: it runs out at a time scale of 0
// and is dropped if the source is gone first.
#include "game/levelobjects/beams/IW4_LightingTrigger.h"

#include "game/core/DangerContact.h"
#include "game/levelobjects/beams/BeamStrike.h"
#include "platform/tween/Tweens.h"

void IW4_LightingTrigger::StartThunder() {
    engine::Tweens::DelayedCall(this, delayActionTime, [this] { Strike(); });
}

void IW4_LightingTrigger::Strike() {
    engine::LineRenderer* beam = thunderLine.Get();
    engine::GameObject* met =
        BeamStrike::Strike(*this, beam, thunderColor, dir, transform()->position(),
                           canForce ? std::optional<engine::Vector2>({forceSpeed, 0}) : std::nullopt);
    if (!met || !met->CompareTag(targetOfLighting)) return;
    BeamStrike::Redraw(*this, beam, dir);
    OnLighted.Invoke();
    DangerContact::LoseLevel();
}
