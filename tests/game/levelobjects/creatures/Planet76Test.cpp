// Rockets destroy the planet with one burst; nothing else does.
#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/Planet76.h"

namespace creaturestest {
namespace {

class Planet76Test : public CreatureScene {
protected:
    Planet76Test() {
        // The template is turned by 30 degrees on purpose: a burst that kept the template's
        // rotation would not read 0 in the rocket test.
        WriteTemplate("fx/burst", R"({"name": "burst", "root": {"name": "burst", "rotation": 30}})");
        GameObject* o = Make("planet", {0, 1});
        Circle(o, 0.5f);
        planet = o->AddComponent<Planet76>();
        // The visible planet is a body of its own, hanging beside the one that is hit.
        GameObject* body = Make("planet-body", {1.5f, 2.5f});
        // The body stands at (1.5, 2.5) and the planet at (0, 1), so the burst's position tells
        // which of the two it was placed at.
        planet->rb = Body(body, RigidbodyType2D::Kinematic);
        planet->desPlanetFx = TemplateRef("fx/burst");
    }
    GameObject* Burst() const { return eng.Find("burst"); }
    Planet76* planet = nullptr;
};

TEST_F(Planet76Test, ARocketDestroysItWithABurstWhereItsBodyWas) {
    Projectile("rocket", {-2, 1}, {10, 0}, "Rocket76");
    Frames(20);
    EXPECT_EQ(Count("planet"), 0);
    EXPECT_EQ(Count("planet-body"), 0);
    // Asserted before Burst() is used, since the lines below go straight through the pointer it
    // returns.
    ASSERT_EQ(Count("burst"), 1);
    EXPECT_EQ(Burst()->transform()->position(), Vector3(1.5f, 2.5f, 0));
    EXPECT_FLOAT_EQ(Burst()->transform()->eulerAngles().z, 0) << "made with no rotation";
}

TEST_F(Planet76Test, AnythingElseLeavesItWhole) {
    Projectile("stone", {-2, 1}, {10, 0});
    Frames(20);
    EXPECT_EQ(Count("planet"), 1);
    EXPECT_EQ(Count("burst"), 0);
}

TEST_F(Planet76Test, TwoRocketsInOneStepMakeOneBurst) {
    // Both rockets start 1 unit from the planet's centre at the same speed, so they arrive
    // together and the second hit comes before the planet is gone.
    Projectile("rocket", {-1, 1}, {10, 0}, "Rocket76");
    Projectile("rocket", {1, 1}, {-10, 0}, "Rocket76");
    Frames(20);
    EXPECT_EQ(Count("planet"), 0);
    EXPECT_EQ(Count("burst"), 1);
}

TEST_F(Planet76Test, WithoutABodyOnlyThePlanetGoes) {
    // With rb cleared, DestroyPlanet has no place for a burst and no body to remove: the planet
    // goes alone and planet-body stays.
    planet->rb.Reset();
    planet->DestroyPlanet();
    Frames(1);
    EXPECT_EQ(Count("planet"), 0);
    EXPECT_EQ(Count("planet-body"), 1);
    EXPECT_EQ(Count("burst"), 0);
}

}  // namespace
}  // namespace creaturestest
