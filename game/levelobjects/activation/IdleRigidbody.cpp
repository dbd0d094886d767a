// Only the linear velocity is held, once per frame: a dynamic body drifts by the gravity of one
// frame at most and may still turn.
#include "game/levelobjects/activation/IdleRigidbody.h"

#include "platform/engine/GameObject.h"

void IdleRigidbody::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
}

void IdleRigidbody::Update() {
    if (!canUsePhysic && rb) rb->SetVelocity({0, 0});
}

void IdleRigidbody::StartUsePhysics() {
    canUsePhysic = true;
}
