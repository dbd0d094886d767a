// The push is two forces for the next physics step, along the object's axes at that moment.
#include "game/levelobjects/creatures/Snow35.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/engine/Transform.h"

void Snow35::Awake() {
    rb = LevelBody::HoldKinematic(*this);
}

// Both forces act during the next physics step only.
void Snow35::StartSnowing() {
    engine::Rigidbody2D* body = rb.Get();
    if (!body) return;
    LevelBody::Release(body);
    body->AddForce(engine::Vector2(transform()->right()) * forceX);
    body->AddForce(engine::Vector2(transform()->up()) * forceY);
}
