/*
 * Turns the linear progress of a tween into eased progress. Evaluate settles both ends itself,
 * then picks the curve by its Ease value, so the helpers are reached with t strictly between 0 and
 * 1. Most families need just one formula: the out curve is the in curve mirrored through the
 * middle, and InOut joins two half-size copies. Nothing is stored between calls, so the same input
 * gives the same result.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace engine {

namespace {

constexpr float PI = Mathf::PI;

// Four parabolas with the same steepness. Since n is d squared, each one reaches 1 where the next
// takes over: at t = 2 / d the second gives 0.25 + 0.75 = 1. Changing n or d alone would make the
// curve jump at the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine under an exponential envelope. The quarter-period shift s puts a peak exactly at t = 1.
// At t = 0 a remainder of about -0.0005 is left, which Evaluate hides by returning 0 there.
float InElastic(float t) {
    constexpr float s = Easing::ELASTIC_PERIOD / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * PI) / Easing::ELASTIC_PERIOD);
}

float OutElastic(float t) {
    constexpr float s = Easing::ELASTIC_PERIOD / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * PI) / Easing::ELASTIC_PERIOD) + 1.0f;
}

// The in-out curves run the in curve over the first half and its mirror over the second.
template <typename F>
float InOut(F in, float t) {
    // With a quadratic curve, 0.25 gives in(0.5) * 0.5 = 0.125 and 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float InPower(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i) r *= t;
    return r;
}

float OutPower(float t, int power) {
    return 1.0f - InPower(1.0f - t, power);
}

float InBack(float t) {
    // Dips below 0 before rising: at t = 0.5 the result is about -0.088.
    return t * t * ((Easing::BACK_OVERSHOOT + 1.0f) * t - Easing::BACK_OVERSHOOT);
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // The exponential and elastic formulas miss their end values slightly (InExpo would give 2^-10
    // at 0), so both ends are answered here. This also keeps the square roots of the circular
    // curves away from negative arguments.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * PI * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(PI * t) - 1.0f);
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOut([](float x) { return InPower(x, 2); }, t);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOut([](float x) { return InPower(x, 3); }, t);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOut([](float x) { return InPower(x, 4); }, t);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOut([](float x) { return InPower(x, 5); }, t);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return InOut([](float x) { return std::pow(2.0f, 10.0f * (x - 1.0f)); }, t);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return InOut([](float x) { return 1.0f - std::sqrt(1.0f - x * x); }, t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return 1.0f - InBack(1.0f - t);
        case Ease::InOutBack:
            return InOut(InBack, t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOut(InElastic, t);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut([](float x) { return 1.0f - OutBounce(1.0f - x); }, t);
    }
    return t;
}

}  // namespace engine
