// Rotating to 180 degrees with incremental loops turns by the same change every second; the tween
// service drops it silently once the blade is gone.
#include "game/levelobjects/movers/SawSpin.h"

#include "platform/tween/Tweens.h"

void SawSpin::Start(engine::Transform* target) {
    if (!target) return;
    engine::Tweens::Rotate(target, {0, 0, 180}, HALF_TURN_SECONDS)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}
