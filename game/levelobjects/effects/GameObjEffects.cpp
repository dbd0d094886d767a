// Each effect is one endless tween on the object's own transform, so stopping is a kill by target.
#include "game/levelobjects/effects/GameObjEffects.h"

#include "game/core/LevelRandom.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

using engine::Ease;
using engine::LoopType;
using engine::Tweens;
using engine::Vector3;

// Enabling reads the three flags and starts at most one looping tween on the transform; disabling
// or destroying kills by that same transform. The flags are read only at that moment, so changing
// one on an enabled object does nothing until Init runs again.
void GameObjEffects::OnEnable() {
    Init();
}

// Disabling always comes between two enablings, so tweens never pile up.
void GameObjEffects::OnDisable() {
    StopEffects();
}

void GameObjEffects::OnDestroy() {
    StopEffects();
}

void GameObjEffects::Init() {
    // With scaleFx and rotateFx both set, only the scale runs; with no flag set, no tween starts.
    if (scaleFx) {
        VisualScaleFx();
    } else if (positionFx) {
        VisualPositionFx();
    } else if (rotateFx) {
        VisualRotateFx();
    }
}

void GameObjEffects::VisualScaleFx() {
    Tweens::Scale(transform(), Vector3(scaleValue.x, scaleValue.y, 0), timeToScale)
        .From(Vector3(1, 1, 0))
        .SetEase(Ease::Linear)
        .SetLoops(-1);
}

void GameObjEffects::VisualPositionFx() {
    originPos = transform()->position();
    // The offset is drawn once per start, so every loop repeats the same path: from x 2 with
    // xValue 0.5, the far end lies between 1.5 and 2.5.
    const float dx = LevelRandom::Range(-xValue, xValue);
    const float dy = LevelRandom::Range(-yValue, yValue);
    Tweens::Move(transform(), Vector3(originPos.x + dx, originPos.y + dy, 0), timeMoving)
        .From(originPos)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::Linear);
}

void GameObjEffects::VisualRotateFx() {
    // A rotateValue of 25 makes one pass run from y -25 to y 25, a span of 50 in timeRotate.
    Tweens::Rotate(transform(), Vector3(0, rotateValue, 0), timeRotate, engine::RotateMode::Fast)
        .From(Vector3(0, -rotateValue, 0))
        .SetEase(Ease::Linear)
        .SetLoops(-1);
}

void GameObjEffects::StopEffects() {
    if (engine::Transform* t = transform()) Tweens::Kill(t, false);
}
