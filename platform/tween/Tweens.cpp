/*
 * Turns static calls into requests to the current TweenManager and wraps the ids it returns in
 * Tween or Sequence handles. Calls that start something look the manager up through Manager(),
 * which logs when there is none, and then hand back a default handle. Kills and queries ask
 * TweenManager::Current() themselves and quietly answer 0 or false. The transform shortcuts differ
 * only in channel and packed end value, and meet in TransformTween.
 */
#include "platform/tween/Tweens.h"

#include "platform/engine/Log.h"

namespace engine {

TweenManager* Tweens::Manager() {
    TweenManager* m = TweenManager::Current();
    if (!m && !s_missingReported) {
        Log::Error("Tweens: the tween service is not installed (call InstallTweens(engine) at start-up)");
    }
    // Follows the latest lookup instead of staying set: ten calls in a row without a manager log
    // once, but after a call that finds one, a later absence is logged again.
    s_missingReported = m == nullptr;
    return m;
}

// The end value must be packed to suit the channel: Position takes x, y and z in the first three
// entries, a single-axis channel takes its one number in the first.
Tween Tweens::TransformTween(TransformChannel channel, Transform* t, TweenValue end, float duration,
                             RotateMode mode) {
    TweenManager* m = Manager();
    return m ? Tween(m->CreateTransform(channel, t, end, duration, mode)) : Tween();
}

Tween Tweens::Move(Transform* t, Vector3 end, float duration) {
    return TransformTween(TransformChannel::Position, t, TweenValue::Of(end), duration);
}
Tween Tweens::MoveX(Transform* t, float end, float duration) {
    return TransformTween(TransformChannel::PositionX, t, TweenValue::Of(end), duration);
}
// The number goes into v[0] here too, not v[1]; the channel alone names the axis.
Tween Tweens::MoveY(Transform* t, float end, float duration) {
    return TransformTween(TransformChannel::PositionY, t, TweenValue::Of(end), duration);
}
Tween Tweens::MoveZ(Transform* t, float end, float duration) {
    return TransformTween(TransformChannel::PositionZ, t, TweenValue::Of(end), duration);
}
Tween Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
    return TransformTween(TransformChannel::LocalPosition, t, TweenValue::Of(end), duration);
}
Tween Tweens::LocalMoveX(Transform* t, float end, float duration) {
    return TransformTween(TransformChannel::LocalPositionX, t, TweenValue::Of(end), duration);
}
Tween Tweens::LocalMoveY(Transform* t, float end, float duration) {
    return TransformTween(TransformChannel::LocalPositionY, t, TweenValue::Of(end), duration);
}
Tween Tweens::Scale(Transform* t, Vector3 end, float duration) {
    return TransformTween(TransformChannel::LocalScale, t, TweenValue::Of(end), duration);
}
Tween Tweens::Scale(Transform* t, float end, float duration) {
    return Scale(t, Vector3(end, end, end), duration);
}
Tween Tweens::Rotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
    return TransformTween(TransformChannel::Euler, t, TweenValue::Of(end), duration, mode);
}
Tween Tweens::LocalRotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
    return TransformTween(TransformChannel::LocalEuler, t, TweenValue::Of(end), duration, mode);
}

// Bypasses TransformTween because a path carries a list of points and a spacing instead of one end
// value and a rotation mode.
Tween Tweens::Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathSpacing spacing) {
    TweenManager* m = Manager();
    return m ? Tween(m->CreatePath(t, waypoints, duration, spacing)) : Tween();
}

// The return type is qualified because inside the class the plain name Sequence means this
// function.
engine::Sequence Tweens::Sequence() {
    TweenManager* m = Manager();
    return m ? engine::Sequence(m->CreateSequence()) : engine::Sequence();
}

// The null target ties the call to no object, so only its handle or KillAll can single it out for
// cancelling.
Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
    return DelayedCall(nullptr, seconds, std::move(callback), ignoreTimeScale);
}

Tween Tweens::DelayedCall(Object* target, float seconds, std::function<void()> callback,
                          bool ignoreTimeScale) {
    TweenManager* m = Manager();
    // Without a manager the callback is dropped, not run at once.
    return m ? Tween(m->CreateDelayedCall(target, seconds, std::move(callback), ignoreTimeScale)) : Tween();
}

int Tweens::Kill(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenManager* m = TweenManager::Current();
    return m && m->IsTweening(target);
}

int Tweens::TotalPlaying() {
    TweenManager* m = TweenManager::Current();
    return m ? m->TotalPlaying() : 0;
}

}  // namespace engine
