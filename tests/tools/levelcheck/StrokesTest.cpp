// The fitted answers' geometry: pushed out past every no-draw area in the way, and standing on the
// surface under their ends.
#include <gtest/gtest.h>

#include "tools/levelcheck/Strokes.h"

namespace {

using levelcheck::Area;
using levelcheck::Crosses;
using levelcheck::Figure;
using levelcheck::Stage;
using levelcheck::Vector2;

Figure OnGround() {
    Figure f;
    f.centre = {0, -4.04f};
    return f;
}

struct FitCase {
    const char* name;
    std::vector<Area> noDraw;
    float groundLeft, groundRight;  // the surface under each half of the stage
};

class FittedAnswers : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedAnswers, ClearEveryAreaAndStandOnTheSurface) {
    const FitCase& c = GetParam();
    Stage stage{c.noDraw, [&](Vector2 from) -> std::optional<float> {
                    return from.x < 0 ? c.groundLeft : c.groundRight;
                }};
    const auto answers = levelcheck::FittedAnswers(OnGround(), stage);
    ASSERT_EQ(answers.size(), 6u);
    for (const auto& answer : answers) {
        EXPECT_FALSE(Crosses(answer.points, c.noDraw)) << answer.label;
        if (answer.label.find("roof") != std::string::npos) continue;
        const Vector2 first = answer.points.front(), last = answer.points.back();
        EXPECT_NEAR(first.y, first.x < 0 ? c.groundLeft : c.groundRight, 0.01f) << answer.label;
        EXPECT_NEAR(last.y, last.x < 0 ? c.groundLeft : c.groundRight, 0.01f) << answer.label;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, FittedAnswers,
    ::testing::Values(FitCase{"BoxAroundTheCharacter", {{{-1.3f, -4.5f}, {1.3f, -2.1f}}}, -4.5f, -4.5f},
                      FitCase{"AreaToOneSideOverLowerGround", {{{0.6f, -4.5f}, {2.0f, -1.5f}}}, -4.5f, -5.5f},
                      // The first area is in the way; the second only once the shapes grow past the first.
                      FitCase{"ASecondAreaFurtherOut",
                              {{{-1.3f, -4.5f}, {1.3f, -2.1f}}, {{2.6f, -4.5f}, {3.2f, -3.5f}}},
                              -4.5f,
                              -4.5f}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(FittedAnswers, NoneWhenNothingIsInTheWay) {
    Stage stage{{{{3.5f, 2.0f}, {5.0f, 4.0f}}}, [](Vector2) -> std::optional<float> { return -4.5f; }};
    EXPECT_TRUE(levelcheck::FittedAnswers(OnGround(), stage).empty());
}

}  // namespace
