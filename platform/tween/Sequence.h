// Handle of a sequence: a timeline of tweens, intervals and callbacks played as one tween (loops,
// ease and callbacks apply to the whole). It owns the tweens put into it; they are killed with it.
#pragma once

#include <functional>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenControls.h"

namespace engine {

class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenControls(id) {}
    // So a sequence can be nested in another or kept where a Tween is expected.
    operator Tween() const { return Tween(_id); }  // NOLINT

    // At the end of the timeline so far.
    Sequence& Append(const Tween& t) {
        return Apply([&](TweenManager& m) { m.Append(_id, t.Id()); });
    }
    // Together with the tween, interval or callback added last.
    Sequence& Join(const Tween& t) {
        return Apply([&](TweenManager& m) { m.Join(_id, t.Id()); });
    }
    Sequence& Insert(float atSeconds, const Tween& t) {
        return Apply([&](TweenManager& m) { m.Insert(_id, atSeconds, t.Id()); });
    }
    // At the start, moving everything already there later by the tween's length.
    Sequence& Prepend(const Tween& t) {
        return Apply([&](TweenManager& m) { m.Prepend(_id, t.Id()); });
    }
    Sequence& AppendInterval(float seconds) {
        return Apply([&](TweenManager& m) { m.AppendInterval(_id, seconds); });
    }
    Sequence& PrependInterval(float seconds) {
        return Apply([&](TweenManager& m) { m.PrependInterval(_id, seconds); });
    }
    Sequence& AppendCallback(std::function<void()> f) {
        return Apply([&](TweenManager& m) { m.AppendCallback(_id, std::move(f)); });
    }
    Sequence& InsertCallback(float atSeconds, std::function<void()> f) {
        return Apply([&](TweenManager& m) { m.InsertCallback(_id, atSeconds, std::move(f)); });
    }
};

}  // namespace engine
