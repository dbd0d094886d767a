// The speed factor is multiplied by the step length, as the levels were tuned that way: the speed
// in units per second is _direction.x × fixed step.
#include "game/levelobjects/movers/ObjectCanMoving.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/engine/Time.h"

void ObjectCanMoving::Awake() {
    rb = LevelBody::HoldKinematic(*this);
}

void ObjectCanMoving::FixedUpdate() {
    if (!enableMove || !rb) return;
    rb->SetVelocity({_direction.x * engine::Time::deltaTime(), rb->velocity().y});
}

void ObjectCanMoving::SwitchToMove() {
    enableMove = true;
    engine::Rigidbody2D* body = rb.Get();
    if (!body) return;
    LevelBody::Release(body);
    body->SetGravityScale(useGravity ? 1.0f : 0.0f);
}
