// The body is looked up before the first frame, so a call that arrives earlier finds none and does
// nothing rather than being undone by the kinematic switch that follows.
#include "game/levelobjects/activation/KinematicImpulseBody.h"

#include "platform/engine/GameObject.h"

void KinematicImpulseBody::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void KinematicImpulseBody::ForceObj() {
    if (!rb) return;
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rb->AddForce(forceDir * _normalSpeed, engine::ForceMode2D::Impulse);
}
