// Every ease starts at 0 and ends at 1; a few are pinned at sample points.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Easing.h"

using namespace engine;

namespace {

// The tests call Easing::Evaluate directly, with no engine or tween running. One loop checks the
// shared rules over this list, so an ease left out of it escapes them; the other tests pin single
// curves to computed values and check which ones overshoot.
constexpr Ease ALL_EASES[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EasingTest, EveryEaseStartsAtZeroEndsAtOneAndStaysContinuous) {
    for (Ease e : ALL_EASES) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Times outside 0 to 1 are clamped to the nearest end, also for the curves that overshoot
        // in between.
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 2.0f), 1.0f);
        // No jump next to the ends or at the middle, where the in-out curves switch halves (close
        // in: the circular curves are vertical at their ends).
        constexpr float near = 1e-6f;
        // For a circular curve, a step of 1e-6 from its vertical end already moves the value by
        // about sqrt(2e-6) = 0.0014, which the tolerance of 0.01 leaves room for.
        EXPECT_NEAR(Easing::Evaluate(e, near), 0.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f - near), 1.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(e, 0.5f - near), Easing::Evaluate(e, 0.5f + near), 0.01f);
    }
}

TEST(EasingTest, SamplesMatchTheCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad is sampled in both halves: 2 * 0.25² = 0.125, then 1 - 2 * 0.25² = 0.875. InBounce
    // mirrors OutBounce: 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EasingTest, BackAndElasticLeaveTheUnitRange) {
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);
    // OutElastic swings around 1, so one sample could fall below it; the peak of 99 samples is
    // compared instead.
    float highest = 0;
    for (int i = 1; i < 100; ++i) highest = std::max(highest, Easing::Evaluate(Ease::OutElastic, i / 100.0f));
    EXPECT_GT(highest, 1.0f);
}

}  // namespace
