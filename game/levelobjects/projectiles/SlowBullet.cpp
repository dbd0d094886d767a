// The creep is a velocity on the kinematic body, recomputed every frame from the frame's length;
// the vertical velocity is left as it is.
#include "game/levelobjects/projectiles/SlowBullet.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void SlowBullet::Awake() {
    rb = LevelBody::HoldKinematic(*this);
}

void SlowBullet::Update() {
    if (!isFlyingSlow || !rb) return;
    rb->SetVelocity({_slowSpeed * engine::Time::deltaTime(), rb->velocity().y});
}

void SlowBullet::SwitchSpeed() {
    isFlyingSlow = false;
    engine::Rigidbody2D* body = rb.Get();
    if (!body) return;
    LevelBody::Release(body);
    body->SetGravityScale(useGravity ? 1.0f : 0.0f);
    const engine::Vector3 right = transform()->right();
    body->AddForce(engine::Vector2(right.x, right.y) * _normalSpeed, engine::ForceMode2D::Impulse);
}
