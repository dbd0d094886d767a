// Particle emission, lifetime, gravity, determinism and what happens when an effect ends.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {

// Plays effects on a live Engine in fixed steps and judges them by particle count, position and
// play state. A test adds the component, sets its fields and only then runs frames, so the
// settings are in place when the effect starts on the first frame. Play, Emit, Stop and Clear act
// at once, and their results are checked with no frame in between.
class ParticleSystemTest : public ::testing::Test {
protected:
    Engine eng;
    ParticleSystem* Make(Vector2 at = {}) {
        GameObject* go = eng.CreateGameObject("fx");
        go->transform()->SetPosition(at);
        return go->AddComponent<ParticleSystem>();
    }
    void Frames(int n) {
        // Steps of 0.02 s make counts easy to turn into time: 50 frames are one second.
        for (int i = 0; i < n; ++i) eng.Frame(0.02f);
    }
};

// A cycle lasts `duration`; the system plays until the cycle is over and its last particle died.
TEST_F(ParticleSystemTest, BurstOnStartThenEndsWhenTheLastParticleDies) {
    ParticleSystem* ps = Make({2, 3});
    ps->burstCount = 12;
    ps->duration = 0.1f;
    // Lifetimes lie between 0.2 and 0.4 s. After 11 frames (0.22 s) some particles should be gone,
    // and after 26 (0.52 s) none can be left.
    ps->startLifetime = {0.2f, 0.4f};
    ps->startSpeed = {0, 0};
    // With no speed and no radius the particles stay where they are born, so the position can be
    // compared exactly with the object's.
    ps->shapeRadius = 0;
    Frames(1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_EQ(ps->ParticlePosition(0), Vector2(2, 3));
    Frames(10);
    EXPECT_LT(ps->particleCount(), 12);
    Frames(15);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, SameSeedPlaysTheSameEffect) {
    ParticleSystem* a = Make();
    ParticleSystem* b = Make();
    for (ParticleSystem* ps : {a, b}) {
        ps->seed = 42;
        ps->burstCount = 30;
    }
    Frames(5);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->ParticlePosition(i), b->ParticlePosition(i));
    ParticleSystem* c = Make();
    c->seed = 7;
    c->burstCount = 30;
    Frames(5);
    EXPECT_NE(c->ParticlePosition(0), a->ParticlePosition(0));
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleSystem* ps = Make();
    ps->burstCount = 5;
    ps->startSpeed = {0, 0};
    ps->shapeRadius = 0;
    // Long enough that no particle dies within the half second measured.
    ps->startLifetime = {2, 2};
    ps->gravityModifier = 1;
    // Moving in steps drifts a little from the exact formula. Adding speed before each move, for
    // instance, gives about 1.28 m instead of 1.23, well within the tolerance.
    Frames(25);
    // Half a second of -9.81 m/s^2 from rest: about 1.2 m down.
    EXPECT_NEAR(ps->ParticlePosition(0).y, -0.5f * 9.81f * 0.25f, 0.15f);
    EXPECT_NEAR(ps->ParticlePosition(0).x, 0.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, RateEmitsSteadilyAndStopEndsEmission) {
    ParticleSystem* ps = Make();
    ps->burstCount = 0;
    ps->rateOverTime = 50;
    ps->looping = true;
    // Nothing dies during the test, so the count equals what was emitted: 50 per second for 1 s,
    // give or take a particle at either end.
    ps->startLifetime = {10, 10};
    Frames(50);
    EXPECT_NEAR(ps->particleCount(), 50, 2);
    // A plain Stop ends emission but lets living particles go on, so the system still plays.
    // Stop(true) removes them too, which ends it immediately.
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    const int count = ps->particleCount();
    Frames(10);
    EXPECT_EQ(ps->particleCount(), count);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, PoolNeverGrowsPastMaxParticles) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 10;
    ps->burstCount = 100;
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 10);
    // A full pool drops the request instead of growing or replacing living particles.
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, StopActionDestroyRemovesTheEffectObject) {
    ParticleSystem* ps = Make();
    ps->startLifetime = {0.1f, 0.1f};
    ps->duration = 0.1f;
    ps->stopAction = ParticleStopAction::Destroy;
    // A Ref tests false once its object is destroyed, where a plain pointer would be left
    // dangling.
    Ref<GameObject> object = ps->gameObject();
    Frames(10);
    EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, NotPlayingOnAwakeWaitsForPlayAndReplaysWhenShownAgain) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = false;
    Frames(2);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    // The burst comes from Play itself, and 20 is the default burstCount, which this test leaves
    // alone.
    EXPECT_EQ(ps->particleCount(), 20);
    ps->playOnAwake = true;
    // Emptied first, so that the 20 particles counted at the end can only come from showing the
    // object again.
    ps->Clear();
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 20);
}

}  // namespace
