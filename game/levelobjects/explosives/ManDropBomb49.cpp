// The carry is a move tween of the dropper's own transform with the tween service's default ease;
// a bomb gone before the release (exploded on the way) is skipped.
#include "game/levelobjects/explosives/ManDropBomb49.h"

#include "platform/tween/Tweens.h"

void ManDropBomb49::Start() {
    _lineFinished.Bind(this, &ManDropBomb49::StartMoving);
}

void ManDropBomb49::OnDestroy() {
    _lineFinished.Unbind();
}

void ManDropBomb49::StartMoving() {
    const engine::Transform* to = target.Get();
    if (!to) return;
    engine::Tweens::Move(transform(), to->position(), timeMoving)
        .OnComplete([self = engine::Ref<ManDropBomb49>(this)] {
            if (ManDropBomb49* dropper = self.Get()) dropper->ReleaseBombs();
        });
}

void ManDropBomb49::ReleaseBombs() {
    for (const auto& body : rbs) {
        engine::Rigidbody2D* bomb = body.Get();
        if (!bomb) continue;
        bomb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        bomb->transform()->SetParent(nullptr, true);
    }
}
