// The creep is a velocity on the kinematic body, recomputed every frame from the frame's length;
// the vertical velocity is left as it is.
#include "game/levelobjects/projectiles/SlowBullet.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void SlowBullet::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void SlowBullet::Start() {
    _lineFinished.Bind(this, &SlowBullet::SwitchSpeed);
}

void SlowBullet::OnDestroy() {
    _lineFinished.Unbind();
}

void SlowBullet::Update() {
    if (!isFlyingSlow || !rb) return;
    rb->SetVelocity({_slowSpeed * engine::Time::deltaTime(), rb->velocity().y});
}

void SlowBullet::SwitchSpeed() {
    isFlyingSlow = false;
    if (!rb) return;
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rb->SetGravityScale(useGravity ? 1.0f : 0.0f);
    const engine::Vector3 right = transform()->right();
    rb->AddForce(engine::Vector2(right.x, right.y) * _normalSpeed, engine::ForceMode2D::Impulse);
}
