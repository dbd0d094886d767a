// Values the physics world cannot simulate: data beyond the limits fails to load with the field
// named, and shapes, poses and masses set by code are refused or clamped without aborting or
// hanging the step.
#include <functional>

#include "PhysicsScene.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/physics/PhysicsLimits.h"

using namespace engine;
using namespace physicstest;

namespace {

// Sends extreme values into physics by two routes, setters called from code and component fields
// read from JSON. On the first route the object must survive: each case is applied to a fresh
// dynamic body, the world is stepped, and then the log, the body's numbers and its shapes are
// examined. On the second route no template may come back at all. Log captures tie each expected
// message to the values that caused it.
class PhysicsLimitsTest : public PhysicsScene {};

// One way to spoil an object. The function runs on an object that already has a dynamic body,
// logged is a piece of the expected error, and keepsShape tells whether the collider should still
// have shapes afterwards.
struct InsaneSetUp {
    const char* label;
    std::function<void(GameObject*, Rigidbody2D*)> apply;
    const char* logged;
    bool keepsShape;
};

TEST_F(PhysicsLimitsTest, InsaneValuesSetByCodeAreRefusedAndTheStepGoesOn) {
    const float huge = 1e30f, nan = std::numeric_limits<float>::quiet_NaN();
    const InsaneSetUp cases[] = {
        {"box far too big",
         [&](GameObject* o, Rigidbody2D*) {
             Box(o, {huge, huge});
         },
         "100000 m", false},
        {"circle far too big", [&](GameObject* o, Rigidbody2D*) { Circle(o, huge); }, "100000 m", false},
        {"scaled far too big",
         [&](GameObject* o, Rigidbody2D*) {
             // The box itself is an ordinary 1 x 1, so the limit has to be applied to the size
             // after scaling.
             o->transform()->SetLocalScale({huge, huge, 1});
             Box(o, {1, 1});
         },
         "100000 m", false},
        {"polygon with too many points",
         [&](GameObject* o, Rigidbody2D*) {
             std::vector<Vector2> ring;
             // 200 steps of 0.0314 radians add up to 6.28, about one full turn. The points form a
             // proper ring on the unit circle, so their number is what gets it refused.
             for (int i = 0; i < 200; ++i) ring.push_back({std::cos(i * 0.0314f), std::sin(i * 0.0314f)});
             o->AddComponent<PolygonCollider2D>()->SetPoints(ring);
         },
         "more than 64 points", false},
        {"placed far away",
         [&](GameObject* o, Rigidbody2D*) {
             o->transform()->SetPosition(Vector3(-huge, huge, 0));
             Box(o, {1, 1});
         },
         "out of reach", true},
        {"placed at no number",
         [&](GameObject* o, Rigidbody2D*) {
             o->transform()->SetPosition(Vector3(nan, 0, 0));
             Box(o, {1, 1});
         },
         "out of reach", true},
        {"turned by no number",
         [&](GameObject* o, Rigidbody2D*) {
             o->transform()->SetRotationZ(nan);
             Box(o, {1, 1});
         },
         "rotation is not a finite number", true},
        {"mass beyond a float's reach",
         [&](GameObject* o, Rigidbody2D* rb) {
             Box(o, {1, 1});
             // 3e38 still fits in a float, whose largest value is about 3.4e38, so a test for
             // finite numbers alone would let it through.
             rb->SetMass(3e38f);
         },
         "mass is not a usable number", true},
    };
    for (const InsaneSetUp& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each case keeps an earlier case's message from satisfying this one.
        LogCapture log;
        GameObject* o = Make(std::string("thing ") + c.label, {0, 2});
        Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic);
        c.apply(o, rb);
        Steps(30);
        // Code that keeps pushing the insane value every frame meets the same check.
        o->transform()->SetPosition(o->transform()->position());
        Steps(2);
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));
        EXPECT_TRUE(log.Contains(o->name)) << "the message names the object";
        // Whatever was asked for, the body must end up with a reachable position, a finite
        // rotation and a positive finite mass.
        EXPECT_TRUE(PhysicsLimits::InReach(rb->position())) << rb->position().x << ", " << rb->position().y;
        EXPECT_TRUE(std::isfinite(rb->rotation()));
        EXPECT_TRUE(std::isfinite(rb->mass()) && rb->mass() > 0);
        // Asking for the base class finds whichever kind of collider the case added. A refused
        // shape leaves the component in place with no shapes, while a refused pose or mass leaves
        // its shape alone.
        const Collider2D* collider = o->GetComponent<Collider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->shapeCount() > 0, c.keepsShape);
        // The object goes before the next case starts, because every case places its own at the
        // same spot.
        eng.Destroy(o);
        Steps(1);
    }
}

TEST_F(PhysicsLimitsTest, SettersIgnoreValuesThatAreNotNumbers) {
    GameObject* o = Make("ball", {0, 0});
    Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic);
    Circle(o, 0.5f);
    // A valid velocity is set first, so that the NaN that follows has something to spoil. After
    // five steps x must still be above 0.9, with some room left for slowing.
    rb->SetVelocity({1, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rb->SetVelocity({nan, 0});
    rb->SetAngularVelocity(nan);
    rb->SetDrag(-1);
    rb->SetGravityScale(nan);
    // One bad component is enough to spoil a force: added to the velocity, the NaN in x would
    // spread to the position in the next step.
    rb->AddForce({nan, 1}, ForceMode2D::Impulse);
    rb->AddTorque(std::numeric_limits<float>::infinity(), ForceMode2D::Impulse);
    Steps(5);
    EXPECT_TRUE(PhysicsLimits::Finite(rb->position()));
    EXPECT_GT(rb->velocity().x, 0.9f);
    EXPECT_FLOAT_EQ(rb->drag(), 0);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 1);
}

TEST_F(PhysicsLimitsTest, DataBeyondTheLimitsIsALoadErrorNamingTheBounds) {
    const struct {
        const char* component;
        const char* mention;
    } cases[] = {
        {R"({"type": "Rigidbody2D", "mass": 1e20})", "field 'mass': 1e+20 is out of range (0 to 1000000)"},
        {R"({"type": "Rigidbody2D", "drag": -2})", "field 'drag': -2 is out of range"},
        {R"({"type": "CircleCollider2D", "radius": 1e30})",
         "field 'radius': 1e+30 is out of range (0 to 10000)"},
        {R"({"type": "BoxCollider2D", "size": [1, 1e30]})", "field 'size'"},
        {R"({"type": "Rigidbody2D", "velocity": [1e5, 0]})", "field 'velocity'"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // Wraps the component in the smallest template that can hold it. The closing brackets end
        // the component list, the root and the document, in that order.
        const Json doc = Json::parse(std::string(R"({"name": "t", "root": {"name": "R", "components": [)") +
                                     c.component + "]}}");
        EXPECT_EQ(Resources::FromJson(doc, "limits.json"), nullptr) << c.component;
        EXPECT_TRUE(log.Contains(c.mention, LogLevel::Error)) << c.mention;
    }
    std::vector<Json> ring;
    // 65 points are one more than the field takes, so this tests the very edge of the limit. The
    // message differs from the one logged when code sets too many points.
    for (int i = 0; i < 65; ++i) ring.push_back(Json::array({std::cos(i * 0.1), std::sin(i * 0.1)}));
    LogCapture log;
    EXPECT_EQ(
        Resources::FromJson(
            Json{{"root",
                  {{"name", "R"}, {"components", {{{"type", "PolygonCollider2D"}, {"points", ring}}}}}}},
            "limits.json"),
        nullptr);
    EXPECT_TRUE(log.Contains("65 entries, more than the 64 this field takes"));
}

}  // namespace
