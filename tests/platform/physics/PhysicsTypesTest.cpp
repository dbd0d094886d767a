// Physics components built from data: fields and enumerations by name, and errors for wrong data.
#include "PhysicsScene.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

using namespace engine;
using namespace physicstest;

namespace {

using PhysicsTypesTest = PhysicsScene;

// Turns JSON text into a template. The pointer comes back null when the data is refused, and the
// tests below take that as their verdict. Text that is not valid JSON would already fail in the
// parser.
std::shared_ptr<const Template> FromText(const char* text) {
    return Resources::FromJson(Json::parse(text), "test");
}

// Puts one of each collider kind on a single kinematic body, with values chosen to differ from one
// another, and reads them back from the built object. The last checks go beyond the stored fields
// and ask the physics world itself.
TEST_F(PhysicsTypesTest, ComponentsTakeTheirFieldsFromData) {
    auto t = FromText(R"({"name": "Saw", "root": {"name": "Saw", "position": [1, 2], "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "mass": 2, "drag": 0.5,
         "angularDrag": 1, "freezeRotation": true, "velocity": [1, 0], "angularVelocity": 90,
         "collisionDetectionMode": "Continuous", "constraints": "FreezePositionY", "useAutoMass": false,
         "simulated": true},
        {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true, "offset": [0.5, 0], "density": 3,
         "friction": 0.1, "bounciness": 0.5},
        {"type": "BoxCollider2D", "size": [2, 0.5], "edgeRadius": 0.05, "enabled": false},
        {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
        {"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [2, 0]], "edgeRadius": 0.1}]}})");
    ASSERT_TRUE(t);
    GameObject* o = Instantiate(*t);
    ASSERT_TRUE(o);
    auto* rb = o->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->gravityScale(), 0);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_EQ(rb->angularDrag(), 1);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->velocity(), Vector2(1, 0));
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    EXPECT_TRUE(HasConstraint(rb->constraints(), RigidbodyConstraints2D::FreezePositionY));
    auto* circle = o->GetComponent<CircleCollider2D>();
    EXPECT_EQ(circle->radius(), 0.25f);
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_EQ(circle->offset(), Vector2(0.5f, 0));
    EXPECT_EQ(circle->density(), 3);
    // The collider finds the body on its own object without a step having run.
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    auto* box = o->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size(), Vector2(2, 0.5f));
    EXPECT_FALSE(box->enabled());
    // A disabled collider keeps its size but holds no shapes in the world.
    EXPECT_EQ(box->shapeCount(), 0);
    EXPECT_EQ(o->GetComponent<PolygonCollider2D>()->shapeCount(), 1);
    auto* edge = o->GetComponent<EdgeCollider2D>();
    EXPECT_EQ(edge->pointCount(), 3);
    EXPECT_EQ(edge->edgeRadius(), 0.1f);
    // Three points make two segments. With an edge radius the collider holds five shapes, which
    // equals the two segments plus the three points.
    EXPECT_EQ(edge->shapeCount(), 5);
    // The circle's centre is (1 + 0.5, 2), so this point is about 0.18 away, inside the radius of
    // 0.25. It lies below the polygon, which starts at y = 2, and below the edge's rounding, which
    // ends at 1.9. The box would cover it if it were enabled, so the answer also shows that a
    // disabled collider is left out.
    EXPECT_EQ(Physics2D::OverlapPoint({1.6f, 1.85f}), circle);
    eng.Frame(0.02f);
    // A velocity of 1 for one step of 0.02 s moves x from 1 to 1.02. The frozen y axis does not
    // hinder it.
    EXPECT_NEAR(o->transform()->position().x, 1.02f, 1e-4f);
}

TEST_F(PhysicsTypesTest, WrongDataIsALoadError) {
    LogCapture log;
    EXPECT_FALSE(FromText(R"({"name": "x", "root": {"components": [{"type": "Rigidbody2D", "bodyType": "Floating"}]}})"));
    // The message has to list the accepted names as well as the wrong one, so that whoever wrote
    // the data can correct it.
    EXPECT_TRUE(log.Contains("unknown value \"Floating\" (known: Dynamic, Kinematic, Static)"));
    // The remaining cases are a word where a number belongs, a point with a single coordinate, and
    // a field that belongs to another kind of collider.
    EXPECT_FALSE(FromText(R"({"name": "x", "root": {"components": [{"type": "CircleCollider2D", "radius": "big"}]}})"));
    EXPECT_FALSE(FromText(R"({"name": "x", "root": {"components": [{"type": "EdgeCollider2D", "points": [[0, 0], [1]]}]}})"));
    EXPECT_FALSE(FromText(R"({"name": "x", "root": {"components": [{"type": "BoxCollider2D", "radius": 1}]}})"));
}

}  // namespace
