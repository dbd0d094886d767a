// Popping a balloon: what it held falls, the balloon goes.
#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/Balloon74.h"

namespace creaturestest {
namespace {

using Balloon74Test = CreatureScene;

// The crate is kinematic, so it keeps its place until the pop turns its body dynamic. That change
// is checked before any frame runs, so it must happen inside the call, while the fall and the
// balloon's removal are looked for ten frames later.
TEST_F(Balloon74Test, PoppingDropsWhatHangsFromItAndRemovesTheBalloon) {
    auto* balloon = Make("balloon", {0, 3})->AddComponent<Balloon74>();
    GameObject* crate = Make("crate", {0, 2});
    Rigidbody2D* crateBody = Body(crate, RigidbodyType2D::Kinematic);
    Box(crate, {0.5f, 0.5f});
    balloon->rb = crateBody;

    balloon->DestroyBallon();
    EXPECT_EQ(crateBody->bodyType(), RigidbodyType2D::Dynamic);
    Frames(10);
    EXPECT_EQ(Count("balloon"), 0);
    EXPECT_LT(crate->transform()->position().y, 2);
}

// Here rb is never set, so DestroyBallon has to pass over the missing body and still remove the
// balloon.
TEST_F(Balloon74Test, ABalloonHoldingNothingJustGoes) {
    auto* balloon = Make("balloon")->AddComponent<Balloon74>();
    balloon->DestroyBallon();
    Frames(1);
    EXPECT_EQ(Count("balloon"), 0);
}

}  // namespace
}  // namespace creaturestest
