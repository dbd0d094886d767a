// The turn is applied to the transform (torqueForce degrees per second of frame time), not as a
// torque; the body follows the transform.
#include "game/levelobjects/movers/ObjCanRotate.h"

#include "game/levelobjects/common/LevelBody.h"
#include "game/levelobjects/common/LineLayer.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

// The layer is known from creation on: contacts of the first physics step come before Start.
void ObjCanRotate::Awake() {
    rb = LevelBody::HoldKinematic(*this);
    layerLineDrawn = LineLayer::Lookup();
}

void ObjCanRotate::Update() {
    if (canRotate) transform()->Rotate(torqueForce * engine::Time::deltaTime());
}

void ObjCanRotate::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!LineLayer::IsOn(collision, layerLineDrawn)) return;
    _stopped = true;
    canRotate = false;
}

void ObjCanRotate::SwitchRotate() {
    if (engine::Rigidbody2D* body = rb.Get()) {
        LevelBody::Release(body);
        body->SetGravityScale(0);
    }
    canRotate = !_stopped;
}
