// The shooters and launched bullets wait for the finished line only while their level lasts.
#include <gtest/gtest.h>

#include "game/levelobjects/common/HazardScene.h"

namespace hazardtest {
namespace {

class ProjectilesActivationTest : public HazardScene, public ::testing::WithParamInterface<const char*> {};

// The parameter is a component type name; the shared check in HazardScene does the work for each.
TEST_P(ProjectilesActivationTest, SubscribesForItsFirstFrameAndLeavesWithTheLevel) {
    ExpectSubscribedWhileInTheLevel(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Types, ProjectilesActivationTest,
                         ::testing::Values("Bullet61", "CanonShootBullet", "IW2_DelayShoot", "BulletAddFx",
                                           "GunSoundOneShot", "SlowBullet", "Arrow21"));

class LeftLevelTest : public HazardScene {};

TEST_F(LeftLevelTest, GunOfALeftLevelHearsNothingOfTheNextLine) {
    // Either component alone would play "shot" on a finished line. The first frame lets both
    // subscribe, so a count of zero means that leaving the level unsubscribed them both.
    FromData({{"name", "Gun"}, {"components", {{{"type", "GunSoundOneShot"}}, {{"type", "BulletAddFx"}}}}});
    Frames(1);
    LeaveLevel();
    FinishLine();
    Frames(1);
    EXPECT_EQ(Plays("shot"), 0);
}

}  // namespace
}  // namespace hazardtest
