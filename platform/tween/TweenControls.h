// Options, callbacks and controls shared by the Tween and Sequence handles. Each setter returns the
// handle so options chain; every call on a handle whose tween is gone does nothing.
#pragma once

#include <functional>

#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTypes.h"

namespace engine {

template <typename Self>
class TweenControls {
public:
    TweenId Id() const { return _id; }

    Self& SetEase(Ease ease) {
        return Apply([&](TweenManager& m) { m.SetEase(_id, ease); });
    }
    // loops: -1 repeats forever, 0 and 1 play once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Apply([&](TweenManager& m) { m.SetLoops(_id, loops, type); });
    }
    Self& SetDelay(float seconds) {
        return Apply([&](TweenManager& m) { m.SetDelay(_id, seconds); });
    }
    // The end value (or the waypoints) are offsets from the value the tween starts from.
    Self& SetRelative(bool relative = true) {
        return Apply([&](TweenManager& m) { m.SetRelative(_id, relative); });
    }
    // True: advance in real time, unaffected by the time scale.
    Self& SetUpdate(bool ignoreTimeScale) {
        return Apply([&](TweenManager& m) { m.SetUpdate(_id, ignoreTimeScale); });
    }
    // The object Tweens::Kill(target) and IsTweening(target) match; held weakly, and once it is
    // destroyed the tween stops without calling anything.
    Self& SetTarget(Object* target) {
        return Apply([&](TweenManager& m) { m.SetTarget(_id, target); });
    }
    // False keeps a completed tween so it can be restarted; it must then be killed by hand.
    Self& SetAutoKill(bool autoKill) {
        return Apply([&](TweenManager& m) { m.SetAutoKill(_id, autoKill); });
    }

    Self& OnStart(std::function<void()> f) { return Callback(TweenCallback::Start, std::move(f)); }
    Self& OnUpdate(std::function<void()> f) { return Callback(TweenCallback::Update, std::move(f)); }
    Self& OnStepComplete(std::function<void()> f) {
        return Callback(TweenCallback::StepComplete, std::move(f));
    }
    Self& OnComplete(std::function<void()> f) { return Callback(TweenCallback::Complete, std::move(f)); }
    Self& OnKill(std::function<void()> f) { return Callback(TweenCallback::Kill, std::move(f)); }

    Self& Pause() {
        return Apply([&](TweenManager& m) { m.Pause(_id); });
    }
    Self& Play() {
        return Apply([&](TweenManager& m) { m.Play(_id); });
    }
    // Back to the start values (and the delay) and playing.
    Self& Restart() {
        return Apply([&](TweenManager& m) { m.Restart(_id); });
    }
    // Jumps to the end value and calls OnComplete; killed afterwards unless auto-kill is off.
    void Complete() {
        Apply([&](TweenManager& m) { m.Complete(_id); });
    }
    // complete: first jump to the end and call OnComplete, as Complete() does.
    void Kill(bool complete = false) {
        Apply([&](TweenManager& m) { m.Kill(_id, complete); });
    }

    bool IsActive() const {
        return Query([&](TweenManager& m) { return m.IsActive(_id); }, false);
    }
    bool IsPlaying() const {
        return Query([&](TweenManager& m) { return m.IsPlaying(_id); }, false);
    }
    bool IsComplete() const {
        return Query([&](TweenManager& m) { return m.IsComplete(_id); }, false);
    }
    float Elapsed(bool includeLoops = true) const {
        return Query([&](TweenManager& m) { return m.Elapsed(_id, includeLoops); }, 0.0f);
    }
    float Duration(bool includeLoops = true) const {
        return Query([&](TweenManager& m) { return m.Duration(_id, includeLoops); }, 0.0f);
    }
    int CompletedLoops() const {
        return Query([&](TweenManager& m) { return m.CompletedLoops(_id); }, 0);
    }
    Object* Target() const {
        return Query([&](TweenManager& m) { return m.Target(_id); }, static_cast<Object*>(nullptr));
    }
    explicit operator bool() const { return IsActive(); }

protected:
    TweenControls() = default;
    explicit TweenControls(TweenId id) : _id(id) {}

    template <typename F>
    Self& Apply(F&& f) {
        if (TweenManager* m = TweenManager::Current()) f(*m);
        return static_cast<Self&>(*this);
    }
    template <typename F, typename R>
    R Query(F&& f, R otherwise) const {
        TweenManager* m = TweenManager::Current();
        return m ? f(*m) : otherwise;
    }
    Self& Callback(TweenCallback which, std::function<void()> f) {
        return Apply([&](TweenManager& m) { m.SetCallback(_id, which, std::move(f)); });
    }

    TweenId _id;
};

}  // namespace engine
