// Leap on the finished line; the first contact, even an early one, glides her home and freezes her.
#include "game/levelobjects/creatures/Mermaid63.h"

#include "platform/engine/Transform.h"
#include "platform/physics/Collision2D.h"
#include "platform/tween/Tweens.h"

using engine::RigidbodyType2D;

void Mermaid63::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetBodyType(RigidbodyType2D::Kinematic);
    startPos = transform()->position();
}

void Mermaid63::Start() {
    _lineFinished.Bind(this, &Mermaid63::StartXien);
}

void Mermaid63::OnDestroy() {
    _lineFinished.Unbind();
}

// Leaps even after an early contact froze her: the leap does not look at canAction.
void Mermaid63::StartXien() {
    if (!rb) return;
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->AddForce(forceDir, engine::ForceMode2D::Impulse);
}

void Mermaid63::OnCollisionEnter2D(const engine::Collision2D&) {
    if (!canAction) return;
    engine::Tweens::Move(transform(), startPos, RETURN_SECONDS);
    canAction = false;
    if (!rb) return;
    rb->SetGravityScale(0);
    rb->SetVelocity({0, 0});
    rb->SetBodyType(RigidbodyType2D::Kinematic);
}
