// The ease curves: map the linear progress of a tween (0..1) to the progress of its value.
#pragma once

#include "platform/engine/Math.h"
#include "platform/tween/TweenTypes.h"

namespace engine {

class Easing {
public:
    static constexpr float BACK_OVERSHOOT = 1.70158f;
    static constexpr float ELASTIC_PERIOD = 0.3f;

    // Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1, so tweens end on their values;
    // back and elastic curves leave 0..1 in between.
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
