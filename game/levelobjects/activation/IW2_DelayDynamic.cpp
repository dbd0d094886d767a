// The delay counts unscaled time so a paused game (time scale 0) does not hold the body back; the
// delayed call is bound to the component and dropped if the level is left first.
#include "game/levelobjects/activation/IW2_DelayDynamic.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/tween/Tweens.h"

void IW2_DelayDynamic::Awake() {
    rb = LevelBody::HoldKinematic(*this);
}

void IW2_DelayDynamic::SwitchBodyType() {
    engine::Tweens::DelayedCall(this, delayCall, [this] { LevelBody::Release(rb.Get()); });
}
