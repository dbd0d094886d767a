// Bodies: mass, forces and impulses, gravity scale, the sync between transform and body in both
// directions (kinematic moves by code sweep and push), and colliders finding their carrier.
#include "PhysicsScene.h"

#include "platform/engine/Time.h"

using namespace engine;
using namespace physicstest;

namespace {

// Drives bodies through setters, forces and transform changes, runs a number of fixed steps and
// then compares transforms and velocities with simple motion sums. A step lasts 0.02 s, so a
// steady speed v moves a body v * 0.02 * n in n steps. Where gravity would disturb such a sum it
// is switched off or scaled to 0. Pose changes travel both ways: moving a transform affects the
// body in the next step, and each step writes the body's pose back. Two small behaviours act from
// inside the frame loop, as game code would.
class Rigidbody2DTest : public PhysicsScene {};

TEST_F(Rigidbody2DTest, MassIsOneUnlessTakenFromTheColliders) {
    Physics2D::SetGravity({0, 0});
    GameObject* big = Make("big", {0, 0});
    Rigidbody2D* rb = Body(big, RigidbodyType2D::Dynamic);
    Box(big, {3, 3});
    // An impulse changes the velocity at once by impulse / mass, so no step is needed. The result
    // of 2 shows a mass of 1. Had the 3 x 3 box set the mass, it would be about 0.22.
    rb->AddForce({2, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);
    EXPECT_NEAR(rb->mass(), 1, 1e-5f);

    // The mass is now area times density: 3 * 3 * 1 = 9, and 18 once the density is 2. Both
    // changes must show without a step.
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->mass(), 9, 1e-3f);
    rb->GetComponent<BoxCollider2D>()->SetDensity(2);
    EXPECT_NEAR(rb->mass(), 18, 1e-3f);
}

// Pushes its body once, in its first fixed update.
class PushOnce : public Behaviour {
public:
    Vector2 force;
    ForceMode2D mode = ForceMode2D::Force;
    float torque = 0;
    void FixedUpdate() override {
        // The fixed update runs in every step, so this flag is what limits the push to a single
        // one.
        if (done) return;
        done = true;
        auto* rb = GetComponent<Rigidbody2D>();
        rb->AddForce(force, mode);
        if (torque != 0) rb->AddTorque(torque, mode);
    }
    bool done = false;
};

TEST_F(Rigidbody2DTest, ForceActsForOneStepAndImpulseAtOnce) {
    Physics2D::SetGravity({0, 0});
    GameObject* a = Make("a", {0, 0});
    Rigidbody2D* ra = Body(a, RigidbodyType2D::Dynamic);
    // Without angular drag the spin after the push stays constant and can be compared with the
    // exact formula below.
    ra->SetAngularDrag(0);
    Circle(a, 0.5f);
    auto* pa = a->AddComponent<PushOnce>();
    pa->force = {10, 0};
    pa->torque = 1;
    GameObject* b = Make("b", {0, 5});
    Rigidbody2D* rbb = Body(b, RigidbodyType2D::Dynamic);
    Circle(b, 0.5f);
    auto* pb = b->AddComponent<PushOnce>();
    pb->force = {10, 0};
    pb->mode = ForceMode2D::Impulse;
    Steps(3);
    // The force of 10 acts on a mass of 1 for one step: 10 * 0.02 = 0.2. Had it lingered for all
    // three steps, the speed would be 0.6. The impulse gives its full 10 whatever the length of
    // the step.
    EXPECT_NEAR(ra->velocity().x, 10 * 0.02f, 1e-4f);
    EXPECT_NEAR(rbb->velocity().x, 10, 1e-4f);
    // Torque * time / inertia is in radians per second, while the body reports degrees, hence the
    // conversion.
    EXPECT_NEAR(ra->angularVelocity(), 1 * 0.02f / ra->inertia() * Mathf::Rad2Deg, 1e-2f);
}

TEST_F(Rigidbody2DTest, ForcesIgnoreBodiesThatAreNotDynamicAndWaitForBodiesNotYetCreated) {
    GameObject* k = Make("k", {0, 0});
    Rigidbody2D* rk = Body(k, RigidbodyType2D::Kinematic);
    rk->AddForce({5, 0}, ForceMode2D::Impulse);
    EXPECT_EQ(rk->velocity(), Vector2(0, 0));

    GameObject* later = Make("later", {0, 3});
    // The object is switched off before it gets its body, so the impulse arrives while there is
    // nothing in the world to push. It must be kept and applied on activation, which the velocity
    // shows before any step.
    later->SetActive(false);
    Rigidbody2D* rl = Body(later, RigidbodyType2D::Dynamic);
    rl->AddForce({3, 0}, ForceMode2D::Impulse);
    later->SetActive(true);
    EXPECT_NEAR(rl->velocity().x, 3, 1e-4f);
}

TEST_F(Rigidbody2DTest, GravityScaleAndTransformsFollowTheBody) {
    GameObject* floating = Make("floating", {0, 0});
    // The simulation knows only x and y, so the depth of 5 must survive every pose written back to
    // the transform.
    floating->transform()->SetLocalPosition({0, 0, 5});
    Rigidbody2D* rf = Body(floating, RigidbodyType2D::Dynamic);
    rf->SetGravityScale(0);
    GameObject* heavy = Make("heavy", {3, 0});
    Body(heavy, RigidbodyType2D::Dynamic)->SetGravityScale(2);
    GameObject* normal = Make("normal", {6, 0});
    Body(normal, RigidbodyType2D::Dynamic);
    Steps(25);
    EXPECT_EQ(floating->transform()->position().y, 0);
    EXPECT_EQ(floating->transform()->position().z, 5);
    const float fallNormal = -normal->transform()->position().y;
    // 25 steps are 0.5 s, so the fall is 0.5 * 9.81 * 0.25, about 1.23. The tolerance of 0.1
    // allows for motion worked out step by step, which differs a little from the formula.
    EXPECT_NEAR(fallNormal, 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(-heavy->transform()->position().y, 2 * fallNormal, 0.05f);
}

// Moves its object along x by `speed` per second every frame, as tweens and movers do.
class SlideEveryFrame : public Behaviour {
public:
    float speed = 3;
    void Update() override {
        Vector3 p = transform()->position();
        // Scaling by the frame time makes the distance independent of the frame rate: one second
        // gives 3 units.
        transform()->SetPosition(p + Vector3(speed * Time::deltaTime(), 0, 0));
    }
};

TEST_F(Rigidbody2DTest, KinematicBodyMovedByCodePushesDynamicBodies) {
    Physics2D::SetGravity({0, 0});
    GameObject* pusher = Make("pusher", {0, 0});
    Body(pusher, RigidbodyType2D::Kinematic);
    Box(pusher, {1, 1});
    pusher->AddComponent<SlideEveryFrame>();
    GameObject* crate = Make("crate", {1.2f, 0});
    // A crate that cannot turn keeps its flat side to the pusher, so its centre stays a full width
    // ahead when the two touch.
    Body(crate, RigidbodyType2D::Dynamic)->SetFreezeRotation(true);
    Box(crate, {1, 1});
    // The faces start 0.2 apart, at 0.5 and 0.7. The pusher ends near x = 3, so a crate pushed all
    // the way must be about 1 further on. The 0.95 below allows a slight overlap between the two.
    eng.RunFor(1.0f);
    const float px = pusher->transform()->position().x, cx = crate->transform()->position().x;
    EXPECT_NEAR(px, 3, 0.1f);
    EXPECT_GT(cx, px + 0.95f);  // ahead of it, not overlapped or passed through
    EXPECT_GT(cx, 3.5f);
}

TEST_F(Rigidbody2DTest, KinematicVelocitySurvivesAMoveByCode) {
    Physics2D::SetGravity({0, 0});
    GameObject* k = Make("k", {0, 0});
    Rigidbody2D* rk = Body(k, RigidbodyType2D::Kinematic);
    rk->SetVelocity({1, 0});
    Steps(5);
    EXPECT_NEAR(k->transform()->position().x, 0.1f, 1e-4f);
    // Puts x back to 0 as well as changing y. The body has to cover this jump in one step, and the
    // speed needed for that must not replace the velocity of 1 set earlier.
    k->transform()->SetPosition(Vector2(0, 1));
    Steps(1);
    EXPECT_NEAR(k->transform()->position().y, 1, 1e-4f);
    EXPECT_NEAR(rk->velocity().x, 1, 1e-5f);
    Steps(5);
    // Five steps at speed 1 add 0.1 to an x of 0, so the step that carried out the move added no
    // drift of its own.
    EXPECT_NEAR(k->transform()->position().x, 0.1f, 1e-3f);
}

TEST_F(Rigidbody2DTest, DynamicBodyPlacedByCodeKeepsItsVelocity) {
    GameObject* ball = Make("ball", {0, 0});
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic);
    rb->SetGravityScale(0);
    rb->SetVelocity({2, 0});
    Steps(1);
    // A dynamic body is simply put in the new place and goes on moving within the same step: 10 +
    // 2 * 0.02 = 10.04. The jump must not turn into speed.
    ball->transform()->SetPosition(Vector2(10, 10));
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().x, 10.04f, 1e-3f);
    EXPECT_NEAR(ball->transform()->position().y, 10, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
}

TEST_F(Rigidbody2DTest, MovePositionReachesTheTargetInOneStep) {
    GameObject* k = Make("k", {0, 0});
    Rigidbody2D* rk = Body(k, RigidbodyType2D::Kinematic);
    rk->MovePosition({0.5f, 0.25f});
    Steps(1);
    EXPECT_NEAR(k->transform()->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(k->transform()->position().y, 0.25f, 1e-4f);
    // A second step without a new target must leave the body there. Any speed used to reach the
    // target has to end with it.
    Steps(1);
    EXPECT_NEAR(k->transform()->position().x, 0.5f, 1e-4f);
}

TEST_F(Rigidbody2DTest, ColliderMovesToABodyAddedLaterAndBackWhenItGoes) {
    Ground();
    GameObject* crate = Make("crate", {0, 3});
    BoxCollider2D* box = Box(crate, {1, 1});
    // Without a body the collider is part of the static world, so the crate hangs at exactly y = 3
    // despite gravity.
    Steps(5);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(crate->transform()->position().y, 3);

    Rigidbody2D* rb = Body(crate, RigidbodyType2D::Dynamic);
    // Falling 2.5 units takes about 0.7 s, so 60 steps, or 1.2 s, are enough to land and settle.
    // At rest the centre is half the crate's height above the ground.
    Steps(60);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);

    // Only the body component goes. The collider must stay in the world, now without a carrier, at
    // the place where the crate came to rest.
    Destroy(rb);
    Steps(2);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.5f}), box);
}

TEST_F(Rigidbody2DTest, ReparentedColliderChangesCarrier) {
    Physics2D::SetGravity({0, 0});
    GameObject* cart = Make("cart", {0, 0});
    Rigidbody2D* rb = Body(cart, RigidbodyType2D::Dynamic);
    GameObject* crate = Make("crate", {3, 0});
    BoxCollider2D* box = Box(crate, {0.5f, 0.5f});
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // A change of parent is picked up by the next step, which looks for a body further up the
    // hierarchy and attaches the collider to it.
    crate->transform()->SetParent(cart->transform());
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    rb->SetVelocity({0, 1});
    Steps(10);
    // Ten steps at speed 1 carry the cart, and with it the crate, up by 0.2.
    EXPECT_NEAR(crate->transform()->position().y, 0.2f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0.2f}), box);
    crate->transform()->SetParent(nullptr);
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Steps(10);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0.2f}), box);
}

TEST_F(Rigidbody2DTest, ChildColliderMovedByCodeIsReshapedOnTheBody) {
    Physics2D::SetGravity({0, 0});
    GameObject* cart = Make("cart", {0, 0});
    Rigidbody2D* rb = Body(cart, RigidbodyType2D::Dynamic);
    GameObject* arm = Make("arm", {1, 0}, 0, cart->transform());
    BoxCollider2D* box = Box(arm, {0.5f, 0.5f});
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), box);
    // The body itself has not moved, so its shape must be rebuilt at the new offset. The queries
    // check both that the old place is empty and that the new one is filled.
    arm->transform()->SetLocalPosition({-2, 0, 0});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-2, 0}), box);
    // Turning the cart by 90 degrees takes the arm's local (-2, 0) to (0, -2) in the world.
    cart->transform()->SetRotationZ(90);
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -2}), box);
}

TEST_F(Rigidbody2DTest, FreezeRotationAndFrozenAxes) {
    GameObject* a = Make("a", {0, 0});
    Rigidbody2D* ra = Body(a, RigidbodyType2D::Dynamic);
    Box(a, {1, 1});
    ra->SetFreezeRotation(true);
    ra->AddTorque(5, ForceMode2D::Impulse);
    // Sets the whole group of constraints at once, so the rotation flag has to be named again to
    // stay in force. Gravity is left on here, so an unchanged y shows that the axis really is
    // held.
    ra->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
    ra->SetVelocity({1, 0});
    Steps(10);
    EXPECT_NEAR(a->transform()->position().y, 0, 1e-5f);
    EXPECT_NEAR(a->transform()->position().x, 0.2f, 1e-3f);
    EXPECT_EQ(a->transform()->rotationZ(), 0);
    EXPECT_TRUE(ra->freezeRotation());
}

// The pose written back after each step turns the transform (and what is placed by it) with the
// body, under a parent that is turned itself.
TEST_F(Rigidbody2DTest, TransformOfASpinningBodyTurnsWithIt) {
    Physics2D::SetGravity({0, 0});
    GameObject* holder = Make("holder", {1, 2});
    // The wheel starts with a world rotation of 30 degrees and a local one of 0. A world angle
    // written back as a local one would therefore be 30 degrees off.
    holder->transform()->SetLocalEulerAngles({0, 0, 30});
    GameObject* wheel = Make("wheel", {3, 1}, 0, holder->transform());
    Rigidbody2D* rb = Body(wheel, RigidbodyType2D::Dynamic);
    Circle(wheel, 0.5f);
    rb->SetAngularVelocity(200);
    for (int i = 0; i < 12; ++i) {
        Steps(1);
        const Vector2 at = rb->position();
        // The rim point is worked out from the body's pose alone and then compared with the same
        // point taken through the transform hierarchy, so the two results share no steps.
        const Vector2 rim = at + engine::Rotate(Vector2(1, 0), rb->rotation());
        const Vector3 placed = wheel->transform()->TransformPoint({1, 0, 0});
        EXPECT_NEAR(placed.x, rim.x, 1e-4f) << "step " << i;
        EXPECT_NEAR(placed.y, rim.y, 1e-4f) << "step " << i;
        EXPECT_NEAR(wheel->transform()->right().y, std::sin(rb->rotation() * Mathf::Deg2Rad), 1e-5f);
    }
    // At 200 degrees per second, 12 steps of 0.02 s turn the wheel by 48 degrees. Asking for more
    // than 45 leaves a little room for slowing.
    EXPECT_GT(rb->rotation(), 30 + 45);
}

TEST_F(Rigidbody2DTest, NotSimulatedBodyStandsStillAndMeetsNothing) {
    Ground();
    GameObject* ball = Make("ball", {0, 1});
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic);
    Circle(ball, 0.25f);
    // The body remains dynamic and gravity is on, so only this switch keeps it at exactly y = 1
    // during the next 30 steps.
    rb->SetSimulated(false);
    Steps(30);
    EXPECT_EQ(ball->transform()->position().y, 1);
    rb->SetSimulated(true);
    // Once simulated again, the ball falls and comes to rest with its centre one radius, 0.25,
    // above the ground.
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.05f);
}

// Uses no fixture, because the scene's constructor would install physics before any object exists.
// Here both components are added first and have to be picked up by the installation.
TEST(PhysicsInstallTest, WorldInstalledLateTakesInExistingBodiesAndColliders) {
    Engine eng;
    GameObject* ball = eng.CreateGameObject("ball");
    ball->transform()->SetPosition(Vector2(0, 5));
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>();
    InstallPhysics(eng);
    // No frame has run yet, so the collider must have entered the world during the installation
    // itself.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}), ball->GetComponent<CircleCollider2D>());
    eng.RunFor(0.5f);
    // Under a gravity of 9.81 half a second means a fall of about 1.23, which takes the ball from
    // 5 to below 4.
    EXPECT_LT(ball->transform()->position().y, 4);
}

}  // namespace
