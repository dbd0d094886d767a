// Handle of one tween or delayed call: a small value that names a pooled tween by id. Copy it
// freely; it reads as inactive once the tween is killed or complete.
#pragma once

#include "platform/tween/TweenControls.h"

namespace engine {

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) : TweenControls(id) {}

    // Runs from the given end value to the property's current value, which is set at once.
    Tween& From() {
        return Apply([&](TweenManager& m) { m.From(_id); });
    }
    // Starts from `value` instead of the property's value when the tween starts; set at once.
    // A float on a scale tween sets all three axes.
    Tween& From(float value) { return FromValue(value); }
    Tween& From(Vector2 value) { return FromValue(value); }
    Tween& From(Vector3 value) { return FromValue(value); }
    Tween& From(Color value) { return FromValue(value); }

private:
    template <typename T>
    Tween& FromValue(T value) {
        return Apply([&](TweenManager& m) { m.From(_id, TweenValue::Count<T>(), TweenValue::Of(value)); });
    }
};

}  // namespace engine
