// The turn is applied to the transform (torqueForce degrees per second of frame time), not as a
// torque; the body follows the transform.
#include "game/levelobjects/movers/ObjCanRotate.h"

#include "game/levelobjects/movers/LineLayer.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

// The layer is known from creation on: contacts of the first physics step come before Start.
void ObjCanRotate::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    layerLineDrawn = LineLayer::Lookup();
}

void ObjCanRotate::Start() {
    _lineFinished.Bind(this, &ObjCanRotate::SwitchRotate);
}

void ObjCanRotate::Update() {
    if (canRotate) transform()->Rotate(torqueForce * engine::Time::deltaTime());
}

void ObjCanRotate::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!LineLayer::IsOn(collision, layerLineDrawn)) return;
    _stopped = true;
    canRotate = false;
}

void ObjCanRotate::OnDestroy() {
    _lineFinished.Unbind();
}

void ObjCanRotate::SwitchRotate() {
    if (rb) {
        rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        rb->SetGravityScale(0);
    }
    canRotate = !_stopped;
}
