// Horizontal speed is _speed × fixed step; the vertical velocity is left to the simulation.
#include "game/levelobjects/movers/IW2_Saw.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

void IW2_Saw::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
}

void IW2_Saw::FixedUpdate() {
    if (!canMove || !rb) return;
    rb->SetVelocity({_speed * engine::Time::deltaTime(), rb->velocity().y});
}

void IW2_Saw::StartMove() {
    canMove = true;
}
