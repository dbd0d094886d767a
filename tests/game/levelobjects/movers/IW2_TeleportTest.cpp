// IW2_Teleport: the character entering the area is placed at the destination, velocity kept.
#include "game/levelobjects/common/LevelObjectScene.h"
#include "game/levelobjects/movers/IW2_Teleport.h"

using namespace levelobjects;

namespace {

// A tag for the object that enters the gate, and whether that tag should be teleported.
struct TeleCase {
    const char* tag;
    bool teleported;
};

class TeleportTest : public LevelObjectScene, public ::testing::WithParamInterface<TeleCase> {};

TEST_P(TeleportTest, PlacesOnlyTheCharacterAtTheDestination) {
    engine::GameObject* exit = Make("Exit", {10, 4});
    engine::GameObject* gate = Make("Gate", {1, 0});
    // The gate spans x from 0.75 to 1.25, so a ball of radius 0.2 moving at speed 3 touches it at
    // x = 0.55, after about 0.18 s.
    Box(gate, {0.5f, 2}, true);
    gate->AddComponent<IW2_Teleport>()->targetToTele = exit->transform();
    engine::GameObject* walker = Make("Walker");
    walker->tag = GetParam().tag;
    engine::Rigidbody2D* rb = Ball(walker, 0.2f);
    rb->SetVelocity({3, 0.5f});
    Seconds(0.5f);

    const engine::Vector3 p = walker->transform()->position();
    if (GetParam().teleported) {
        // The remaining 0.32 s at speed 3 carry the ball roughly 0.95 past the exit at x = 10. The
        // upper bound leaves room for step timing.
        EXPECT_GT(p.x, 10);
        EXPECT_LT(p.x, 11.5f);
        EXPECT_GT(p.y, 4);
    } else {
        // Untouched, the ball simply covers 3 * 0.5 = 1.5 units.
        EXPECT_NEAR(p.x, 1.5f, 0.1f);
    }
    EXPECT_NEAR(rb->velocity().x, 3, 1e-4);
    EXPECT_NEAR(rb->velocity().y, 0.5f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Movers, TeleportTest,
                         ::testing::Values(TeleCase{"Player", true}, TeleCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// The ball starts inside the gate, so the contact happens at once while targetToTele is unset.
TEST_F(LevelObjectScene, TeleportWithoutDestinationLeavesTheCharacterAlone) {
    engine::GameObject* gate = Make("Gate");
    Box(gate, {2, 2}, true);
    gate->AddComponent<IW2_Teleport>();
    engine::GameObject* player = Make("Player");
    player->tag = "Player";
    Ball(player);
    Frames(2);
    EXPECT_EQ(player->transform()->position(), engine::Vector3(0, 0, 0));
}

}  // namespace
