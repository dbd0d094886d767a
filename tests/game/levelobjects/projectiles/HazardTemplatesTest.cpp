// The game's own hazard templates and effects: each loads against the real project settings and
// sprites, and a few do their job straight from the real files.
#include <gtest/gtest.h>

#include "game/core/LinesDrawer.h"
#include "game/levelobjects/beams/BeamsTypes.h"
#include "game/levelobjects/explosives/ExplosivesTypes.h"
#include "game/levelobjects/projectiles/ProjectilesTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderTypes.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTypes.h"

namespace hazardtest {
namespace {

using namespace engine;

// Gives each test a fresh engine over the game's own assets, with every type the templates use
// registered before one is loaded. The tests place templates, run a frame, invoke
// LinesDrawer::onCompleteDrawing by hand in place of a drawn line, then count objects by name
// after some simulated time.
class HazardTemplatesTest : public ::testing::Test {
protected:
    HazardTemplatesTest() {
        // The cache is shared by the whole process, so it is emptied at both ends to keep
        // templates from passing between tests.
        Resources::ClearCache();
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        RegisterTweenTypes();
        RegisterRenderTypes();
        RegisterProjectilesTypes();
        RegisterExplosivesTypes();
        RegisterBeamsTypes();
        InstallPhysics(eng);
        InstallTweens(eng);
        LinesDrawer::onCompleteDrawing.Clear();
    }
    ~HazardTemplatesTest() override {
        // The event is static and outlives the engine. This body runs before the member eng is
        // destroyed, so the listeners are dropped while their objects still exist.
        LinesDrawer::onCompleteDrawing.Clear();
        Resources::ClearCache();
    }
    // Yields null when the path does not load; otherwise the copy stands at the given point with
    // no rotation.
    GameObject* Place(const std::string& path, Vector2 at) {
        auto t = Resources::Load(path);
        return t ? Instantiate(*t, Vector3(at), Vector3()) : nullptr;
    }
    // Counts exact name matches. An object marked for destruction can still be in the engine's
    // list, so it is left out.
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& o : eng.Objects()) n += o->name == name && !o->IsMarkedForDestroy();
        return n;
    }

    // Built before the constructor body runs, which is why that body can hand it to InstallPhysics
    // and InstallTweens.
    Engine eng{EngineConfig{INKWARD_SOURCE_DIR "/assets"}};
};

class HazardTemplateLoadTest : public HazardTemplatesTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(HazardTemplateLoadTest, LoadsWithoutErrors) {
    // The capture must exist before the load to see its errors. Both checks are needed, as a
    // template can come back non-null and still have logged an error on the way.
    LogCapture log;
    EXPECT_NE(Resources::Load(GetParam()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, HazardTemplateLoadTest,
    ::testing::Values("gamefx/IW_bulletShotFx", "levelobjects/projectiles/Bullet",
                      "levelobjects/projectiles/FiredBullet", "levelobjects/projectiles/Cannon",
                      "levelobjects/projectiles/DelayCannon", "levelobjects/projectiles/LoadedGun",
                      "levelobjects/projectiles/GunSound", "levelobjects/projectiles/BreakableBox",
                      "levelobjects/projectiles/SlowBullet", "levelobjects/projectiles/Arrow",
                      "levelobjects/projectiles/Balloon", "levelobjects/projectiles/BulletHitFx",
                      "levelobjects/projectiles/BoxBreakFx", "levelobjects/explosives/Explosion",
                      "levelobjects/explosives/Bomb", "levelobjects/explosives/ThrownBomb",
                      "levelobjects/explosives/FireBomb", "levelobjects/explosives/RollingBomb",
                      "levelobjects/explosives/DudBomb", "levelobjects/explosives/BombDropper",
                      "levelobjects/beams/Tongue", "levelobjects/beams/Hand", "levelobjects/beams/Lightning",
                      "levelobjects/beams/LightningEmitter", "levelobjects/beams/LightningTrigger"));

TEST_F(HazardTemplatesTest, CannonShotBreaksTheBox) {
    // Without gravity the shot is not pulled down on its way to the box three units off.
    Physics2D::SetGravity({0, 0});
    Place("levelobjects/projectiles/Cannon", {0, 0});
    Place("levelobjects/projectiles/BreakableBox", {3, 0.12f});
    // The components need a first frame to subscribe; a line finished before it would reach
    // nobody.
    eng.Frame(0.02f);
    LinesDrawer::onCompleteDrawing.Invoke();
    eng.RunFor(1, 0.02f);
    EXPECT_EQ(Count("BreakableBox"), 0);
    EXPECT_EQ(Count("FiredBullet"), 0);
    // The two zero counts would also hold if nothing had been placed; the single break effect
    // shows that the box was there and was hit.
    EXPECT_EQ(Count("BoxBreakFx"), 1);
}

TEST_F(HazardTemplatesTest, BombExplodesOnTheCanBombLayer) {
    // The victim's box is 0.5 high around the origin, so its top is at 0.25. At a gravity of 9.81
    // a fall of 1.75 takes about 0.6 s, inside the 0.8 s run.
    Place("levelobjects/explosives/Bomb", {0, 2});
    GameObject* victim = eng.CreateGameObject("Victim");
    victim->SetLayer(LayerMask::NameToLayer("CanBomb"));
    victim->AddComponent<BoxCollider2D>()->SetSize({2, 0.5f});
    eng.Frame(0.02f);
    LinesDrawer::onCompleteDrawing.Invoke();
    eng.RunFor(0.8f, 0.02f);
    EXPECT_EQ(Count("Bomb"), 0);
    EXPECT_EQ(Count("Explosion"), 1);
}

TEST_F(HazardTemplatesTest, DropperReleasesItsBombsAtTheDropPoint) {
    Physics2D::SetGravity({0, 0});
    GameObject* rig = Place("levelobjects/explosives/BombDropper", {0, 4});
    eng.Frame(0.02f);
    LinesDrawer::onCompleteDrawing.Invoke();
    eng.RunFor(2.2f, 0.02f);
    Transform* dropper = rig->transform()->Find("Dropper");
    ASSERT_NE(dropper, nullptr);
    // The rig stands at x = 0, so a world x of 4 means that the dropper has travelled to its drop
    // point.
    EXPECT_NEAR(dropper->position().x, 4, 1e-3);
    // Bombs hang as children of the dropper until they are let go.
    EXPECT_EQ(dropper->childCount(), 0) << "both bombs released";
}

}  // namespace
}  // namespace hazardtest
