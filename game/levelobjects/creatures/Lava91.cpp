// The spurt: one impulse on the lava's own body once the line is finished.
#include "game/levelobjects/creatures/Lava91.h"

// The body keeps the type the level template gave it until the spurt.
void Lava91::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
}

void Lava91::Start() {
    _lineFinished.Bind(this, &Lava91::StartPhun);
}

void Lava91::OnDestroy() {
    _lineFinished.Unbind();
}

void Lava91::StartPhun() {
    if (!rb) return;
    rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    rb->AddForce(forceDir, engine::ForceMode2D::Impulse);
}
