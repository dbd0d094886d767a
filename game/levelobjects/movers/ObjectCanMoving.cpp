// The speed factor is multiplied by the step length, as the levels were tuned that way: the speed
// in units per second is _direction.x × fixed step.
#include "game/levelobjects/movers/ObjectCanMoving.h"

#include "platform/engine/Time.h"

void ObjectCanMoving::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void ObjectCanMoving::Start() {
    _lineFinished.Bind(this, &ObjectCanMoving::SwitchToMove);
}

void ObjectCanMoving::FixedUpdate() {
    if (!enableMove || !rb) return;
    rb->SetVelocity({_direction.x * engine::Time::deltaTime(), rb->velocity().y});
}

void ObjectCanMoving::OnDestroy() {
    _lineFinished.Unbind();
}

void ObjectCanMoving::SwitchToMove() {
    enableMove = true;
    if (!rb) return;
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rb->SetGravityScale(useGravity ? 1.0f : 0.0f);
}
