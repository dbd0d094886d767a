// The completion callbacks hold the transform by raw pointer: the tweens are bound to it and the
// tween service never calls them once it is destroyed.
#include "game/levelobjects/common/OutwardAndBackScale.h"

#include "platform/tween/Tweens.h"

// Runs a move and a scale side by side and chains to each its own return through GoBack. GoOut
// writes the origins into the caller's variables, and CutShort needs them passed back, since only
// _goneOut is stored here.
void OutwardAndBackScale::GoOut(engine::Transform* t, engine::Vector3 targetPos, engine::Vector3 targetScale,
                                float timeToScale, engine::Vector3& originPos, engine::Vector3& originScale) {
    if (!t) return;
    originScale = t->localScale();
    originPos = t->position();
    _goneOut = true;
    // Copies for the callbacks, which run after GoOut has returned and must not depend on the
    // caller's references.
    const engine::Vector3 homePos = originPos, homeScale = originScale;
    engine::Tweens::Move(t, targetPos, timeToScale).OnComplete([t, timeToScale, homePos, homeScale] {
        GoBack(t, timeToScale, homePos, homeScale, true, false);
    });
    engine::Tweens::Scale(t, targetScale, timeToScale).OnComplete([t, timeToScale, homePos, homeScale] {
        GoBack(t, timeToScale, homePos, homeScale, false, true);
    });
}

bool OutwardAndBackScale::CutShort(engine::Transform* t, float timeToScale, engine::Vector3 originPos,
                                   engine::Vector3 originScale) {
    // _goneOut is never cleared, so a later call starts the way back anew.
    if (!t || !_goneOut) return false;
    engine::Tweens::Kill(t, false);
    GoBack(t, timeToScale, originPos, originScale, true, true);
    return true;
}

void OutwardAndBackScale::GoBack(engine::Transform* t, float timeToScale, engine::Vector3 originPos,
                                 engine::Vector3 originScale, bool move, bool scale) {
    // A timeToScale of 2 gives a return of 1, however short the remaining distance.
    const float back = timeToScale * RETURN_FRACTION;
    if (move) engine::Tweens::Move(t, originPos, back);
    if (scale) engine::Tweens::Scale(t, originScale, back);
}
