// The delay counts unscaled time so a paused game (time scale 0) does not hold the body back; the
// delayed call is bound to the component and dropped if the level is left first.
#include "game/levelobjects/activation/IW2_DelayDynamic.h"

#include "platform/tween/Tweens.h"

void IW2_DelayDynamic::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void IW2_DelayDynamic::Start() {
    _lineFinished.Bind(this, &IW2_DelayDynamic::SwitchBodyType);
}

void IW2_DelayDynamic::OnDestroy() {
    _lineFinished.Unbind();
}

void IW2_DelayDynamic::SwitchBodyType() {
    engine::Tweens::DelayedCall(this, delayCall, [this] {
        if (rb) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    });
}
