// The bee swarm: held until the line is finished, then falling bodies that kill on reaching the character.
#include "game/core/DangerObject.h"
#include "game/core/TriggerWithDangerObj.h"
#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/BeeControl98.h"

namespace creaturestest {
namespace {

class BeeControl98Test : public CreatureScene {
protected:
    // Kinematic, so a bee hangs in the air until something makes it dynamic. The DangerObject
    // makes it deadly to a character that carries TriggerWithDangerObj.
    Rigidbody2D* Bee(const std::string& name, Vector2 at) {
        GameObject* o = Make(name, at);
        Rigidbody2D* rb = Body(o, RigidbodyType2D::Kinematic);
        Circle(o, 0.2f);
        o->AddComponent<DangerObject>();
        return rb;
    }
};

TEST_F(BeeControl98Test, BeesHangStillUntilTheLineIsFinishedThenAllFall) {
    auto* swarm = Make("swarm")->AddComponent<BeeControl98>();
    Rigidbody2D* a = Bee("bee-a", {-1, 3});
    Rigidbody2D* b = Bee("bee-b", {0, 3});
    Rigidbody2D* gone = Bee("bee-gone", {1, 3});
    // The bee to be removed sits between the two that stay, so b only falls if the release carries
    // on past the dead entry.
    swarm->bees = {a, gone, b, nullptr};
    Frames(10);
    EXPECT_FLOAT_EQ(a->transform()->position().y, 3);

    // A bee removed before the release and an empty slot are passed over.
    Destroy(gone->gameObject());
    // The destruction is given a frame to be carried out, so the swarm meets a bee that is already
    // gone.
    Frames(1);
    FinishLine();
    // Checked with no frame in between: the release happens while the event is being raised.
    EXPECT_EQ(a->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(b->bodyType(), RigidbodyType2D::Dynamic);
    Frames(10);
    EXPECT_LT(a->transform()->position().y, 3);
    EXPECT_LT(b->transform()->position().y, 3);
}

TEST_F(BeeControl98Test, AReleasedBeeThatReachesTheCharacterKillsIt) {
    WriteTemplate("gamefx/IW_desvfx", R"({"name": "IW_desvfx", "root": {"name": "IW_desvfx"}})");
    GameObject* character = Make("character", {0, 0}, "Player");
    Box(character, {1, 1});
    character->AddComponent<TriggerWithDangerObj>();
    auto* swarm = Make("swarm")->AddComponent<BeeControl98>();
    swarm->bees = {Bee("bee", {0, 2})};

    Frames(30);
    // Without this check, a character killed early by a held bee would also give the final count
    // of zero.
    ASSERT_EQ(Count("character"), 1) << "a held bee must not reach the character";
    FinishLine();
    Frames(60);
    EXPECT_EQ(Count("character"), 0);
}

}  // namespace
}  // namespace creaturestest
