// The tween service as game code calls it: starts tweens of transforms and of any value, sequences
// and delayed calls, and kills them by target. Needs the module installed (InstallTweens); without
// it every call logs an error once and returns an inactive handle.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTypes.h"
#include "platform/tween/TweenValue.h"

namespace engine {

class Tweens {
public:
    // Any float, Vector2, Vector3 or Color property, read through `getter` when the tween starts
    // and written through `setter` every frame.
    template <typename T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        return To<T>(nullptr, std::move(getter), std::move(setter), endValue, duration);
    }
    // The same, bound to `target` (any engine object, e.g. the component that owns the property):
    // Kill(target) finds it, and once the target is destroyed the getter and setter are never
    // called again, so they may capture the target by raw pointer.
    template <typename T>
    static Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        TweenManager* m = Manager();
        if (!m) return {};
        return Tween(m->CreateValue(
            target, TweenValue::Count<T>(), TweenValue::Of(endValue), duration,
            [g = std::move(getter)] { return g ? TweenValue::Of(g()) : TweenValue{}; },
            [s = std::move(setter)](const TweenValue& v) {
                if (s) s(v.As<T>());
            }));
    }

    // Transform tweens; the transform is the target. Positions and Euler angles are world values
    // unless named Local; scale is always the local scale.
    static Tween Move(Transform* t, Vector3 endPosition, float duration);
    static Tween MoveX(Transform* t, float endX, float duration);
    static Tween MoveY(Transform* t, float endY, float duration);
    static Tween MoveZ(Transform* t, float endZ, float duration);
    static Tween LocalMove(Transform* t, Vector3 endPosition, float duration);
    static Tween LocalMoveX(Transform* t, float endX, float duration);
    static Tween LocalMoveY(Transform* t, float endY, float duration);
    static Tween Scale(Transform* t, Vector3 endScale, float duration);
    // All three axes to the same value.
    static Tween Scale(Transform* t, float endScale, float duration);
    static Tween Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, Vector3 endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    // Moves the world position in straight segments from where the transform is when the tween
    // starts through every waypoint (x, y and z).
    static Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration,
                      PathSpacing spacing = PathSpacing::ConstantSpeed);

    static engine::Sequence Sequence();

    // Calls `callback` once after `seconds`, counted in real time unless ignoreTimeScale is false.
    static Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);
    // The same, dropped without a call if `target` is destroyed first; Kill(target) cancels it.
    static Tween DelayedCall(Object* target, float seconds, std::function<void()> callback,
                             bool ignoreTimeScale = true);

    // Every standalone tween, sequence and delayed call whose target is `target`; a tween nested in
    // a sequence goes with its sequence. complete: jump to the end and call OnComplete first.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // Whether a standalone tween, sequence or delayed call of `target` is active and not complete
    // (paused ones count).
    static bool IsTweening(const Object* target);
    // Standalone tweens, sequences and delayed calls that are neither paused nor complete.
    static int TotalPlaying();

private:
    static inline bool s_missingReported = false;
    static TweenManager* Manager();
    static Tween TransformTween(TransformChannel channel, Transform* t, TweenValue end, float duration,
                                RotateMode mode = RotateMode::Fast);
};

}  // namespace engine
