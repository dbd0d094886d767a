// The body is never made kinematic here: the level template decides how it waits.
#include "game/levelobjects/activation/DynamicAfterDraw.h"

void DynamicAfterDraw::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
}

void DynamicAfterDraw::Start() {
    _lineFinished.Bind(this, &DynamicAfterDraw::SwitchBodyType);
}

void DynamicAfterDraw::OnDestroy() {
    _lineFinished.Unbind();
}

void DynamicAfterDraw::SwitchBodyType() {
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
}
