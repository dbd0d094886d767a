// Vibrations become view shakes through the hook; cancelling ends the shake; the handheld facade
// gives its fixed length.
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/Handheld.h"
#include "platform/device/Vibrator.h"

namespace engine {
namespace {

// Records what Vibrator hands to its shake hook and compares it with expected lengths and
// strengths. The hook and the counters are static, so the fixture clears the record and installs a
// hook that appends to its own list. The destructor removes the hook because it captures the
// fixture.
struct Shake {
    float seconds, magnitude;
    bool operator==(const Shake&) const = default;
};

class VibratorTest : public ::testing::Test {
protected:
    VibratorTest() {
        Vibrator::ClearRecord();
        Vibrator::SetShakeHook([this](float s, float m) { shakes.push_back({s, m}); });
    }
    ~VibratorTest() override { Vibrator::SetShakeHook(nullptr); }

    std::vector<Shake> shakes;
};

TEST_F(VibratorTest, VibrationShakesTheViewForItsLength) {
    Vibrator::Vibrate(75);
    Handheld::Vibrate();
    // Shake compares floats exactly, so 75 ms must arrive as the very float 0.075f.
    const std::vector<Shake> expected{{0.075f, Vibrator::SHAKE_MAGNITUDE},
                                      {Handheld::VIBRATE_MILLISECONDS / 1000.0f, Vibrator::SHAKE_MAGNITUDE}};
    EXPECT_EQ(shakes, expected);
    EXPECT_EQ(Vibrator::vibrationCount(), 2);
    EXPECT_EQ(Vibrator::lastMilliseconds(), Handheld::VIBRATE_MILLISECONDS);
}

TEST_F(VibratorTest, CancelEndsTheShake) {
    Vibrator::Vibrate(5000);
    Vibrator::Cancel();
    ASSERT_EQ(shakes.size(), 2u);
    // Cancelling is a second hook call with zero length and strength; the first entry stays in the
    // list.
    EXPECT_EQ(shakes[1], (Shake{0, 0}));
    EXPECT_EQ(Vibrator::cancelCount(), 1);
}

TEST_F(VibratorTest, NonPositiveDurationsDoNothing) {
    Vibrator::Vibrate(0);
    Vibrator::Vibrate(-10);
    EXPECT_TRUE(shakes.empty());
    EXPECT_EQ(Vibrator::vibrationCount(), 0);
}

TEST_F(VibratorTest, WorksWithoutAHook) {
    Vibrator::SetShakeHook(nullptr);
    // With the hook removed, the call must still be recorded.
    Vibrator::Vibrate(75);
    Vibrator::Cancel();
    EXPECT_EQ(Vibrator::lastMilliseconds(), 75);
}

}  // namespace
}  // namespace engine
