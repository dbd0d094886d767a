// The fan's effect waits for the finished line.
#include "game/levelobjects/activation/Fan85Fix.h"
#include "game/levelobjects/common/LevelObjectScene.h"
#include "platform/render/ParticleSystem.h"

using namespace levelobjects;

namespace {

// With playOnAwake off only the component can start the effect, and looping keeps it playing until
// the check. The ten idle frames show that passing time alone does not start it.
TEST_F(LevelObjectScene, FanEffectPlaysWhenTheLineIsFinished) {
    engine::GameObject* fan = Make("Fan");
    auto* fx = Make("Wind")->AddComponent<engine::ParticleSystem>();
    fx->playOnAwake = false;
    fx->looping = true;
    fan->AddComponent<Fan85Fix>()->fanFx = fx;
    Frames(10);
    EXPECT_FALSE(fx->isPlaying());
    FinishLine();
    EXPECT_TRUE(fx->isPlaying());
}

// One fan loses its effect after the first frame, the other never had one. There is nothing to
// expect: the test passes by running to its end.
TEST_F(LevelObjectScene, FanWhoseEffectIsGoneDoesNothing) {
    engine::GameObject* wind = Make("Wind");
    auto* fan = Make("Fan")->AddComponent<Fan85Fix>();
    fan->fanFx = wind->AddComponent<engine::ParticleSystem>();
    Make("Bare")->AddComponent<Fan85Fix>();
    Frames(1);
    engine::Destroy(wind);
    Frames(1);
    FinishLine();
    Frames(1);
}

}  // namespace
