// The creature templates shipped in assets load with every reference resolved and work as level
// building blocks.
#include <gtest/gtest.h>

#include <string>

#include "game/core/CoreTypes.h"
#include "game/core/DangerObject.h"
#include "game/core/LinesDrawer.h"
#include "game/levelobjects/creatures/Balloon74.h"
#include "game/levelobjects/creatures/BeeControl98.h"
#include "game/levelobjects/creatures/CreaturesTypes.h"
#include "game/levelobjects/creatures/Monkey48.h"
#include "game/levelobjects/creatures/NewCloud.h"
#include "game/levelobjects/creatures/NewRain.h"
#include "game/levelobjects/creatures/Planet76.h"
#include "game/levelobjects/creatures/Tazan90.h"
#include "game/levelobjects/effects/EffectsTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenManager.h"

namespace {

using namespace engine;

// Runs on the shipped assets directory instead of a temporary one, so a broken asset fails here.
// The engine is a member, so it is built before the constructor body installs physics and tweens
// into it. The types are registered before a test loads its first template, since templates name
// their components by type.
class CreatureTemplatesTest : public ::testing::Test {
protected:
    CreatureTemplatesTest() {
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterCoreTypes();
        RegisterCreaturesTypes();
        RegisterEffectsTypes();
        InstallPhysics(eng);
        InstallTweens(eng);
    }
    // Shared materials are kept by name outside the engine, so a fade changed in one test would
    // otherwise carry over into the next.
    ~CreatureTemplatesTest() override { Material::ClearShared(); }

    // Gives null when the template does not load, which EveryTemplateLoads asserts on before it
    // looks inside the object.
    GameObject* Make(const std::string& path) {
        auto templ = Resources::Load(path);
        return templ ? Instantiate(*templ) : nullptr;
    }
    // Matches the whole name, so "Planet" does not count a "PlanetBurst". Objects already marked
    // for destruction are left out even if the engine still lists them.
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& o : eng.Objects()) n += o->name == name && !o->IsMarkedForDestroy();
        return n;
    }

    Engine eng{EngineConfig{INKWARD_SOURCE_DIR "/assets"}};
};

TEST_F(CreatureTemplatesTest, EveryTemplateLoads) {
    for (const char* path : {"levelobjects/creatures/BeeSwarm", "levelobjects/creatures/BalloonWithCrate",
                             "levelobjects/creatures/Nose", "levelobjects/creatures/Mermaid",
                             "levelobjects/creatures/Monkey", "levelobjects/creatures/Swinger",
                             "levelobjects/creatures/Planet", "levelobjects/creatures/PlanetBurst",
                             "levelobjects/creatures/SnowFlake", "levelobjects/creatures/RainDrop",
                             "levelobjects/creatures/Rain", "levelobjects/creatures/CloudDrift",
                             "levelobjects/creatures/Lava", "levelobjects/effects/PulseStar",
                             "levelobjects/effects/DriftSparkle", "levelobjects/effects/SwingStar"}) {
        // Puts the path into each failure message, as the same checks run for every template in
        // the list.
        SCOPED_TRACE(path);
        GameObject* o = Make(path);
        ASSERT_TRUE(o);
        // A sprite reference that does not resolve fails here; a template without sprite renderers
        // passes with nothing to check.
        for (SpriteRenderer* r : o->GetComponentsInChildren<SpriteRenderer>()) EXPECT_TRUE(r->sprite.Get());
    }
}

TEST_F(CreatureTemplatesTest, ReferencesPointInsideTheirTemplate) {
    auto* swarm = Make("levelobjects/creatures/BeeSwarm")->GetComponent<BeeControl98>();
    ASSERT_EQ(swarm->bees.size(), 3u);
    for (auto& bee : swarm->bees) {
        ASSERT_TRUE(bee);
        EXPECT_TRUE(bee->GetComponent<DangerObject>());
    }
    auto* balloon = Make("levelobjects/creatures/BalloonWithCrate")->GetComponentInChildren<Balloon74>();
    ASSERT_TRUE(balloon && balloon->rb);
    // Destroying an object takes its children with it, so a crate placed under the balloon would
    // vanish at the pop instead of falling.
    EXPECT_FALSE(balloon->rb->transform()->IsChildOf(balloon->transform()))
        << "the crate must outlive the balloon";
    auto* swing = Make("levelobjects/creatures/Swinger")->GetComponentInChildren<Tazan90>();
    EXPECT_TRUE(swing->target && swing->man);
    auto* planet = Make("levelobjects/creatures/Planet")->GetComponent<Planet76>();
    // Planet76 removes the object that holds rb along with its own. In this template both are the
    // same object, unlike in Planet76Test, where the body stands apart.
    EXPECT_EQ(planet->rb.Get(), planet->GetComponent<Rigidbody2D>());
    EXPECT_TRUE(planet->desPlanetFx.Get());
    EXPECT_TRUE(Make("levelobjects/creatures/CloudDrift")->GetComponentInChildren<NewCloud>()->target);
    GameObject* monkey = Make("levelobjects/creatures/Monkey");
    // Compares the material objects themselves, not their values: an equal copy would fade without
    // changing what is drawn.
    EXPECT_EQ(monkey->GetComponent<Monkey48>()->m_monkey48,
              monkey->GetComponent<SpriteRenderer>()->sharedMaterial)
        << "the fade must reach the material the monkey is drawn with";
}

TEST_F(CreatureTemplatesTest, TheRainTemplateRainsDangerousDrops) {
    GameObject* rain = Make("levelobjects/creatures/Rain");
    rain->transform()->SetPosition({0, 4});
    // One frame runs before the event is raised, by which time the rain is subscribed;
    // CreaturesActivationTest checks that.
    eng.Frame(1.0f / 60);
    LinesDrawer::onCompleteDrawing.Invoke();
    // Longer than the roughly three seconds a shower lasts. The waits and offsets are random here,
    // so the test asks for at least one drop and not for an exact number.
    eng.RunFor(4.5f);
    int drops = 0;
    for (auto& o : eng.Objects())
        if (o->name == "RainDrop") {
            ++drops;
            EXPECT_TRUE(o->GetComponent<DangerObject>());
            EXPECT_LT(o->transform()->position().y, 4) << "drops fall";
        }
    EXPECT_GT(drops, 0);
}

TEST_F(CreatureTemplatesTest, APlanetBurstClearsItselfAway) {
    GameObject* planet = Make("levelobjects/creatures/Planet");
    planet->GetComponent<Planet76>()->DestroyPlanet();
    eng.Frame(1.0f / 60);
    // The planet and its burst are counted after a single frame, so the burst is seen while it
    // still exists. Three seconds later it must have removed itself, as nothing in the test
    // destroys it.
    EXPECT_EQ(Count("Planet"), 0);
    EXPECT_EQ(Count("PlanetBurst"), 1);
    eng.RunFor(3);
    EXPECT_EQ(Count("PlanetBurst"), 0);
}

}  // namespace
