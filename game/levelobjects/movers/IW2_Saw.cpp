// Horizontal speed is _speed × fixed step; the vertical velocity is left to the simulation.
#include "game/levelobjects/movers/IW2_Saw.h"

#include "platform/engine/Time.h"

void IW2_Saw::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
}

void IW2_Saw::Start() {
    _lineFinished.Bind(this, &IW2_Saw::StartMove);
}

void IW2_Saw::FixedUpdate() {
    if (!canMove || !rb) return;
    rb->SetVelocity({_speed * engine::Time::deltaTime(), rb->velocity().y});
}

void IW2_Saw::OnDestroy() {
    _lineFinished.Unbind();
}

void IW2_Saw::StartMove() {
    canMove = true;
}
