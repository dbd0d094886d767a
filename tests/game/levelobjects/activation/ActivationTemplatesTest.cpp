// The activation templates shipped in assets load with their sprites and references, and wait for
// the line as their components promise.
#include <gtest/gtest.h>

#include <string>

#include "game/core/CoreTypes.h"
#include "game/core/LinesDrawer.h"
#include "game/levelobjects/activation/ActivationTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenManager.h"

namespace {

using namespace engine;

// Each template shipped in assets is loaded by name into an engine of the test's own, run, and
// judged by what its components do. The parameterised fixture registers the types, installs
// physics and tweens, and empties the static event LinesDrawer::onCompleteDrawing on both sides of
// a test. Its test runs a frame so the template can subscribe, then invokes the event directly in
// place of a drawn line. The spring reacts to a landing body and not to the line, so it has a
// plain test with its own setup.
class ActivationTemplatesTest : public ::testing::TestWithParam<const char*> {
protected:
    ActivationTemplatesTest() {
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterCoreTypes();
        RegisterActivationTypes();
        InstallPhysics(eng);
        InstallTweens(eng);
        // The event is static and outlives an engine; a subscriber left by an earlier test would
        // spoil the count of exactly one below.
        LinesDrawer::onCompleteDrawing.Clear();
    }
    // The body of the destructor runs before the member eng is destroyed, so subscribers and
    // shared materials go while the engine still exists.
    ~ActivationTemplatesTest() override {
        LinesDrawer::onCompleteDrawing.Clear();
        Material::ClearShared();
    }

    Engine eng{EngineConfig{INKWARD_SOURCE_DIR "/assets"}};
};

TEST_P(ActivationTemplatesTest, LoadsWithEverySpriteAndWaitsForTheLine) {
    // Capturing starts before the load, so errors from loading, instantiating and running all
    // reach the final count.
    LogCapture log;
    auto templ = Resources::Load(std::string("levelobjects/activation/") + GetParam());
    ASSERT_NE(templ, nullptr);
    GameObject* root = Instantiate(*templ);
    ASSERT_NE(root, nullptr);
    for (SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>(true))
        EXPECT_NE(r->sprite.Get(), nullptr) << r->sprite.name();
    eng.Frame(0.02f);
    EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), 1);
    LinesDrawer::onCompleteDrawing.Invoke();
    // 60 steps of 0.02 s: a template that releases its body after a delay must do so within these
    // 1.2 s.
    eng.RunFor(1.2f, 0.02f);
    // The templates differ in what they carry: a body or a particle effect is checked just where
    // there is one.
    if (auto* rb = root->GetComponent<Rigidbody2D>()) {
        EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    }
    if (auto* fx = root->GetComponentInChildren<ParticleSystem>()) {
        EXPECT_TRUE(fx->isPlaying());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Assets, ActivationTemplatesTest,
                         ::testing::Values("FallingCrate", "DelayedCrate", "HeldCrate", "PushedCrate", "Fan"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ActivationSpringTemplateTest, LoadsAndThrowsWhatLandsOnIt) {
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterCoreTypes();
    RegisterActivationTypes();
    Engine eng{EngineConfig{INKWARD_SOURCE_DIR "/assets"}};
    InstallPhysics(eng);
    InstallTweens(eng);
    auto templ = Resources::Load("levelobjects/activation/Spring");
    ASSERT_NE(templ, nullptr);
    Instantiate(*templ);
    GameObject* ball = eng.CreateGameObject("Ball");
    // With a radius of 0.2 the ball starts with its lowest point at y = 0.8. Falling makes its y
    // velocity negative, so the final check for more than 4 can be met only by an upward throw.
    ball->transform()->SetPosition(Vector2(0, 1));
    auto* rb = ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    eng.RunFor(0.5f, 0.02f);
    EXPECT_GT(rb->velocity().y, 4);
    Material::ClearShared();
}

}  // namespace
