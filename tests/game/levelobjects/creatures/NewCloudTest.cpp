// The cloud's drift to its target.
#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/NewCloud.h"

namespace creaturestest {
namespace {

using NewCloudTest = CreatureScene;

TEST_F(NewCloudTest, DriftsToItsTargetOnceTheLineIsFinished) {
    auto* cloud = Make("cloud", {-2, 4})->AddComponent<NewCloud>();
    cloud->target = Make("spot", {2, 5})->transform();
    cloud->timeMoving = 0.5f;
    Frames(10);
    EXPECT_EQ(cloud->transform()->position(), Vector3(-2, 4, 0));

    FinishLine();
    // The move takes half a second: ten frames catch the cloud somewhere between the two ends, and
    // sixteen more let it arrive. Despite its name, halfway need not be the midpoint, only lie
    // strictly between x -2 and 2.
    Frames(10);
    const Vector3 halfway = cloud->transform()->position();
    EXPECT_GT(halfway.x, -2);
    EXPECT_LT(halfway.x, 2);
    Frames(16);
    EXPECT_NEAR(cloud->transform()->position().x, 2, 1e-4f);
    EXPECT_NEAR(cloud->transform()->position().y, 5, 1e-4f);
}

}  // namespace
}  // namespace creaturestest
