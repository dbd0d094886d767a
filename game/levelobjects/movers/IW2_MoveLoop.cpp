// The tween belongs to the object's transform, so the tween service drops it with the object; no
// clean-up of its own is needed.
#include "game/levelobjects/movers/IW2_MoveLoop.h"

#include "platform/tween/Tweens.h"

void IW2_MoveLoop::Start() {
    if (!targetPos) return;
    engine::Tweens::Move(transform(), targetPos->position(), timeMove)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
}
