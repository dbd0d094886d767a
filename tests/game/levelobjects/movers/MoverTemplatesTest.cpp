// The mover templates shipped in assets load with their sprites and references, and set their
// pictures in motion (the teleport moves the character instead).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/core/LinesDrawer.h"
#include "game/levelobjects/movers/MoversTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenManager.h"

namespace {

using namespace engine;

// Loads real templates from the assets directory into an engine with physics and tweens, then
// watches them move. The types have to be registered before a template is loaded, since its
// components are created by type name. The finished-line event is static, so it is cleared before
// and after each test to keep subscribers from one test out of the next.
class MoverTemplatesTest : public ::testing::TestWithParam<const char*> {
protected:
    MoverTemplatesTest() {
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterCoreTypes();
        RegisterMoversTypes();
        InstallPhysics(eng);
        InstallTweens(eng);
        LinesDrawer::onCompleteDrawing.Clear();
    }
    ~MoverTemplatesTest() override {
        LinesDrawer::onCompleteDrawing.Clear();
        // Shared materials are held outside the engine and would otherwise carry over into the
        // next test.
        Material::ClearShared();
    }
    // Gives null when there is no such template, so callers assert on the result before using it.
    GameObject* Load(const std::string& name) {
        auto templ = Resources::Load("levelobjects/movers/" + name);
        return templ ? Instantiate(*templ) : nullptr;
    }

    Engine eng{EngineConfig{INKWARD_SOURCE_DIR "/assets"}};
};

struct Pose {
    Vector3 position;
    float angle;
};

TEST_P(MoverTemplatesTest, LoadsWithEverySpriteAndSetsItsPicturesMoving) {
    // Capturing starts before the load, so errors from loading count in the final check as well as
    // those from running.
    LogCapture log;
    GameObject* root = Load(GetParam());
    ASSERT_NE(root, nullptr);
    const auto pictures = root->GetComponentsInChildren<SpriteRenderer>(true);
    // With no pictures the loops below would pass over nothing and leave `moved` false without
    // saying why.
    ASSERT_FALSE(pictures.empty());
    std::vector<Pose> before;
    for (SpriteRenderer* r : pictures) {
        EXPECT_NE(r->sprite.Get(), nullptr) << r->sprite.name();
        before.push_back({r->transform()->position(), r->transform()->rotationZ()});
    }
    // One frame first, so that the components have started and subscribed before the line is
    // finished.
    eng.Frame(0.02f);
    LinesDrawer::onCompleteDrawing.Invoke();
    eng.RunFor(0.8f, 0.02f);
    bool moved = false;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Transform* t = pictures[i]->transform();
        // One moving picture is enough, by more than 0.2 units or 20 degrees. DeltaAngle takes the
        // short way round, so turning from 350 to 15 counts as 25 degrees, not 335.
        moved = moved || Vector3::Distance(t->position(), before[i].position) > 0.2f ||
                std::fabs(Mathf::DeltaAngle(t->rotationZ(), before[i].angle)) > 20;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Assets, MoverTemplatesTest,
                         ::testing::Values("RunningSaw", "BladeSaw", "SpinningSaw", "ThrowingSaw",
                                           "SwingingSaw", "SlidingWall", "RotatingBlade", "OrbitingSun"),
                         [](const auto& info) { return std::string(info.param); });

// This fixture is parameterised but the test is not, so GetParam() must not be called here.
TEST_F(MoverTemplatesTest, SlidingWallJoinsTheLinesLayerAndStopsPastItsLimit) {
    GameObject* wall = Load("SlidingWall");
    ASSERT_NE(wall, nullptr);
    eng.Frame(0.02f);
    LinesDrawer::onCompleteDrawing.Invoke();
    eng.RunFor(2, 0.02f);
    EXPECT_EQ(wall->layer(), LayerMask::NameToLayer("LineDrawn"));
    EXPECT_GE(wall->transform()->position().x, 1);
    // The wall halts on the first step that takes it past the limit, so a small overshoot is
    // allowed, but not continued sliding.
    EXPECT_LT(wall->transform()->position().x, 1.05f);
}

TEST_F(MoverTemplatesTest, TeleportPlacesTheCharacterAtItsExit) {
    GameObject* root = Load("Teleport");
    ASSERT_NE(root, nullptr);
    GameObject* player = eng.CreateGameObject("Player");
    player->tag = "Player";
    auto* rb = player->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    player->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    player->transform()->SetPosition(Vector2(-1, 0));
    rb->SetVelocity({2, 0});
    eng.RunFor(0.5f, 0.02f);
    // Starting at -1 with speed 2, the character would reach only x = 0 in half a second without
    // the teleport.
    EXPECT_GT(player->transform()->position().x, 2.5f);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4);
}

}  // namespace
