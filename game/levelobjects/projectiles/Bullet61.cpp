// Kinematic while waiting so the drawing player sees it hang where the level put it.
#include "game/levelobjects/projectiles/Bullet61.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

void Bullet61::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void Bullet61::Start() {
    _lineFinished.Bind(this, &Bullet61::StartForce);
}

void Bullet61::OnDestroy() {
    _lineFinished.Unbind();
}

void Bullet61::StartForce() {
    if (!rb) return;
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rb->AddForce(forceDir, engine::ForceMode2D::Impulse);
}

void Bullet61::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    _impact.OnContact(*this, *collision.collider->gameObject(), &fxPrefaps);
}
