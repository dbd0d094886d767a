// The type switch comes before the push: only dynamic bodies take impulses.
#include "game/levelobjects/common/LevelBody.h"

#include "platform/engine/GameObject.h"

// Switches a body between kinematic and dynamic without storing it, so the caller keeps the
// pointer from HoldKinematic and passes it to Release later.
engine::Rigidbody2D* LevelBody::HoldKinematic(const engine::Component& owner) {
    auto* body = owner.GetComponent<engine::Rigidbody2D>();
    if (body) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    return body;
}

void LevelBody::Release(engine::Rigidbody2D* body) {
    if (body) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void LevelBody::Release(engine::Rigidbody2D* body, engine::Vector2 impulse) {
    if (!body) return;
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    // A repeated call adds the impulse again, even to an already dynamic body.
    body->AddForce(impulse, engine::ForceMode2D::Impulse);
}
