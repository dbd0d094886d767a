// The carry is a move tween of the dropper's own transform with the tween service's default ease;
// a bomb gone before the release (exploded on the way) is skipped.
#include "game/levelobjects/explosives/ManDropBomb49.h"

#include "game/levelobjects/common/LevelBody.h"
#include "platform/tween/Tweens.h"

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
        LevelBody::Release(bomb);
        bomb->transform()->SetParent(nullptr, true);
    }
}
