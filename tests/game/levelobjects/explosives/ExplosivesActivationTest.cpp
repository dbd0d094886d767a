// The dropping bombs and the dropper wait for the finished line only while their level lasts.
#include <gtest/gtest.h>

#include "game/levelobjects/common/HazardScene.h"

namespace hazardtest {
namespace {

class ExplosivesActivationTest : public HazardScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExplosivesActivationTest, SubscribesForItsFirstFrameAndLeavesWithTheLevel) {
    ExpectSubscribedWhileInTheLevel(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Types, ExplosivesActivationTest,
                         ::testing::Values("Bomb", "IW4_NewBomb", "ManDropBomb49"));

}  // namespace
}  // namespace hazardtest
