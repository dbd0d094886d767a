// The push is two forces for the next physics step, along the object's axes at that moment.
#include "game/levelobjects/creatures/Snow35.h"

#include "platform/engine/Transform.h"

void Snow35::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void Snow35::Start() {
    _lineFinished.Bind(this, &Snow35::StartSnowing);
}

void Snow35::OnDestroy() {
    _lineFinished.Unbind();
}

// Both forces act during the next physics step only.
void Snow35::StartSnowing() {
    if (!rb) return;
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rb->AddForce(engine::Vector2(transform()->right()) * forceX);
    rb->AddForce(engine::Vector2(transform()->up()) * forceY);
}
