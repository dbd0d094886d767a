// The start delay is a real-time delayed call bound to the component, so it also ends at time
// scale 0 and never fires into a level that has been left.
#include "game/levelobjects/movers/DelayedFrameDrive.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"

void DelayedFrameDrive::Awake() {
    rb = LevelBody::HoldKinematic(*this);
}

void DelayedFrameDrive::SwitchSpeed() {
    engine::Tweens::DelayedCall(this, START_DELAY_SECONDS, [this] { BeginMoving(); });
}

void DelayedFrameDrive::BeginMoving() {
    if (!_stopped) canMoving = true;
    LevelBody::Release(rb.Get());
}

void DelayedFrameDrive::Drive(bool alongX) {
    if (!canMoving || !rb) return;
    const float speed = _normalSpeed * engine::Time::deltaTime();
    const engine::Vector2 v = rb->velocity();
    rb->SetVelocity(alongX ? engine::Vector2(speed, v.y) : engine::Vector2(v.x, speed));
}

void DelayedFrameDrive::StopForGood() {
    _stopped = true;
    canMoving = false;
}
