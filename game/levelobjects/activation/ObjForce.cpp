// The body turns dynamic before the push, since only dynamic bodies take forces. The collider ends
// solid in every case, trigger start or not.
#include "game/levelobjects/activation/ObjForce.h"

void ObjForce::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    myCol = GetComponent<engine::Collider2D>();
}

void ObjForce::Start() {
    _lineFinished.Bind(this, &ObjForce::ForceObj);
    if (startFromTrigger && myCol) myCol->SetIsTrigger(true);
}

void ObjForce::OnDestroy() {
    _lineFinished.Unbind();
}

void ObjForce::ForceObj() {
    if (rb) {
        rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        if (forceX) rb->AddForce({forced.x, 0}, engine::ForceMode2D::Force);
        if (forceY) rb->AddForce({0, forced.y}, engine::ForceMode2D::Force);
    }
    if (myCol) myCol->SetIsTrigger(false);
}
