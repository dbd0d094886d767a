// Leap on the finished line; the first contact, even an early one, glides her home and freezes her.
#include "game/levelobjects/creatures/Mermaid63.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collision2D.h"
#include "platform/tween/Tweens.h"

void Mermaid63::Awake() {
    rb = LevelBody::HoldKinematic(*this);
    startPos = transform()->position();
}

// Leaps even after an early contact froze her: the leap does not look at canAction.
void Mermaid63::StartXien() {
    LevelBody::Release(rb.Get(), forceDir);
}

void Mermaid63::OnCollisionEnter2D(const engine::Collision2D&) {
    if (!canAction) return;
    engine::Tweens::Move(transform(), startPos, RETURN_SECONDS);
    canAction = false;
    if (!rb) return;
    rb->SetGravityScale(0);
    rb->SetVelocity({0, 0});
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
}
