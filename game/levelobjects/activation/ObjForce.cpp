// The body turns dynamic before the push, since only dynamic bodies take forces. The collider ends
// solid in every case, trigger start or not.
#include "game/levelobjects/activation/ObjForce.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/engine/GameObject.h"

void ObjForce::Awake() {
    rb = LevelBody::HoldKinematic(*this);
    myCol = GetComponent<engine::Collider2D>();
}

void ObjForce::OnStart() {
    if (startFromTrigger && myCol) myCol->SetIsTrigger(true);
}

void ObjForce::ForceObj() {
    if (engine::Rigidbody2D* body = rb.Get()) {
        LevelBody::Release(body);
        if (forceX) body->AddForce({forced.x, 0}, engine::ForceMode2D::Force);
        if (forceY) body->AddForce({0, forced.y}, engine::ForceMode2D::Force);
    }
    if (myCol) myCol->SetIsTrigger(false);
}
