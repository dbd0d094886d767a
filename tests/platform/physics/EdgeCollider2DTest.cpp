// Edge colliders: a thick polyline is solid against rays and fast bodies, grows and shrinks by
// adding and removing fixtures at its end only, and survives points too close together.
#include <algorithm>
#include <set>

#include "PhysicsScene.h"

using namespace engine;
using namespace physicstest;

namespace {

class EdgeCollider2DTest : public PhysicsScene {
protected:
    // Each x is computed from the index rather than by repeated addition, so rounding errors do
    // not build up along the line.
    static std::vector<Vector2> Straight(int count, float y = 0, float from = -2, float step = 0.1f) {
        std::vector<Vector2> pts;
        for (int i = 0; i < count; ++i) pts.push_back({from + step * static_cast<float>(i), y});
        return pts;
    }
    // A drawn line as the game builds it: an edge with radius plus one circle per point.
    EdgeCollider2D* DrawnLine(GameObject* o, const std::vector<Vector2>& pts, float radius) {
        auto* edge = o->AddComponent<EdgeCollider2D>();
        edge->SetEdgeRadius(radius);
        edge->SetPoints(pts);
        for (Vector2 p : pts) {
            auto* c = o->AddComponent<CircleCollider2D>();
            c->SetOffset(p);
            c->SetRadius(radius);
        }
        return edge;
    }
    // Fixtures are compared by address: the same pointer in two sets means the fixture was kept.
    // The set is sorted, which std::includes() needs. Flush() comes first because callers ask
    // right after SetPoints(), without a step between.
    std::set<const b2Fixture*> FixturesOf(GameObject* o) {
        world->Flush();
        std::set<const b2Fixture*> out;
        for (b2Body* b = world->world().GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (reinterpret_cast<Collider2D*>(f->GetUserData().pointer)->gameObject() == o) out.insert(f);
        return out;
    }
};

TEST_F(EdgeCollider2DTest, RayAcrossAThickEdgeStopsOnItsSurface) {
    GameObject* line = Make("line", {0, 0});
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetEdgeRadius(0.05f);
    edge->SetPoints({{-2, 0}, {0, 0}, {2, 1}});
    // Rays see a segment's box without Box2D's 0.01 m skin, contacts with it.
    RaycastHit2D down = Physics2D::Raycast({-1, 2}, {0, -1});
    ASSERT_TRUE(down);
    EXPECT_EQ(down.collider, edge);
    // The radius of 0.05 less the skin of 0.01.
    EXPECT_NEAR(down.point.y, 0.04f, 1e-3f);
    EXPECT_NEAR(down.normal.y, 1, 1e-3f);
    // A ray from below must stop as well, at the mirrored height.
    RaycastHit2D up = Physics2D::Raycast({-1, -2}, {0, 1});
    ASSERT_TRUE(up);
    EXPECT_NEAR(up.point.y, -0.04f, 1e-3f);
    RaycastHit2D joint = Physics2D::Raycast({0, 2}, {0, -1});  // over the bend: the joint's circle
    ASSERT_TRUE(joint);
    EXPECT_NEAR(joint.point.y, 0.05f, 0.02f);
    // Passes to the left of the line, which ends at x = -2 plus its radius.
    EXPECT_FALSE(Physics2D::Raycast({-3, 2}, {0, -1}));
}

TEST_F(EdgeCollider2DTest, ThinEdgeIsOneEdgeShapePerSegment) {
    GameObject* line = Make("line", {0, 0});
    auto* edge = line->AddComponent<EdgeCollider2D>();
    // No radius is set, so the five points give four bare segments and no circles at the joints.
    edge->SetPoints(Straight(5));
    EXPECT_EQ(edge->shapeCount(), 4);
    GameObject* ball = Make("ball", {-1.8f, 1});
    Body(ball, RigidbodyType2D::Dynamic);
    Circle(ball, 0.1f);
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.1f, 0.03f);
}

// None is a line without a body, which acts as static geometry.
enum class LineBody { None, Kinematic, Dynamic };

struct FastBodyCase {
    const char* name;
    LineBody line;
    float speed;
};

class FastBodyTest : public EdgeCollider2DTest, public ::testing::WithParamInterface<FastBodyCase> {};

TEST_P(FastBodyTest, SmallFastBodyDoesNotPassThroughADrawnLine) {
    const FastBodyCase c = GetParam();
    GameObject* line = Make("line", {0, 0});
    if (c.line != LineBody::None) {
        Rigidbody2D* rb = Body(line, c.line == LineBody::Kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
        // Without gravity on the line or the pellet, only their collision can change the motion;
        // the large mass keeps a dynamic line from being knocked far away.
        rb->SetGravityScale(0);
        rb->SetMass(50);
    }
    DrawnLine(line, Straight(41), 0.05f);
    GameObject* pellet = Make("pellet", {0.03f, 3});
    Rigidbody2D* rb = Body(pellet, RigidbodyType2D::Dynamic);
    rb->SetGravityScale(0);
    // Between two dynamic bodies Box2D sweeps only bullets, as the engines we mirror do for
    // continuous collision detection.
    if (c.line == LineBody::Dynamic) rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    Circle(pellet, 0.03f);
    rb->SetVelocity({0, -c.speed});
    Steps(20);
    // Compared with the line's own position, since a dynamic line may be pushed along by the hit.
    EXPECT_GT(pellet->transform()->position().y, line->transform()->position().y);
}

INSTANTIATE_TEST_SUITE_P(Lines, FastBodyTest,
                         ::testing::Values(FastBodyCase{"StaticLine", LineBody::None, 60},
                                           FastBodyCase{"LineWhileDrawn", LineBody::Kinematic, 60},
                                           FastBodyCase{"FinishedLine", LineBody::Dynamic, 60},
                                           FastBodyCase{"FinishedLineVeryFast", LineBody::Dynamic, 200}),
                         [](const ::testing::TestParamInfo<FastBodyCase>& info) { return std::string(info.param.name); });

TEST_F(EdgeCollider2DTest, ExtendingThePointsAddsFixturesOnlyAtTheEnd) {
    GameObject* line = Make("line", {0, 0});
    Body(line, RigidbodyType2D::Kinematic);
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetEdgeRadius(0.05f);
    std::vector<Vector2> pts = Straight(10);
    edge->SetPoints(pts);
    const auto before = FixturesOf(line);
    EXPECT_EQ(before.size(), 19u);  // 10 circles and 9 boxes

    pts.push_back({-1, 0.05f});
    pts.push_back({-0.9f, 0.1f});
    edge->SetPoints(pts);
    const auto after = FixturesOf(line);
    // Each added point brings one circle and one box: 19 + 4 = 23.
    EXPECT_EQ(after.size(), 23u);
    EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));

    // Six points leave 6 circles and 5 boxes. The line now ends at x = -1.5, so the overlap test
    // at -1.3 must find nothing.
    pts.resize(6);
    edge->SetPoints(pts);
    const auto cut = FixturesOf(line);
    EXPECT_EQ(cut.size(), 11u);
    // What remains must be original fixtures, not replacements of equal number.
    EXPECT_TRUE(std::includes(before.begin(), before.end(), cut.begin(), cut.end()));
    EXPECT_FALSE(Physics2D::OverlapPoint({-1.3f, 0}));
    EXPECT_TRUE(Physics2D::OverlapPoint({-1.5f, 0}));

    pts[0] = {-2, 1};  // an earlier point changed: rebuilt from scratch
    edge->SetPoints(pts);
    // Box2D may hand out the address of a freed fixture again, so the pointers say nothing here;
    // the count and the overlap at the moved point are checked instead.
    const auto rebuilt = FixturesOf(line);
    EXPECT_EQ(rebuilt.size(), 11u);
    EXPECT_TRUE(Physics2D::OverlapPoint({-2, 1}));
}

TEST_F(EdgeCollider2DTest, GrowingLineKeepsItsContactsWithoutExitsOrEnters) {
    GameObject* line = Make("line", {0, 0});
    Body(line, RigidbodyType2D::Kinematic);
    std::vector<Vector2> pts = Straight(10);
    EdgeCollider2D* edge = DrawnLine(line, pts, 0.05f);
    Listen(line);
    // The box covers x from -1.75 to -1.45 and so the points at -1.7, -1.6 and -1.5.
    GameObject* box = Make("box", {-1.6f, 0.3f});
    Body(box, RigidbodyType2D::Dynamic);
    Box(box, {0.3f, 0.5f});
    Listen(box);
    Steps(30);
    EXPECT_EQ(Count("box collision-enter line"), 4);  // the edge and the three circles under the box
    Take();
    // The line grows away from the box, from x = -1.1 to 0.9. If SetPoints() replaced the fixtures
    // under the box, exits and enters would show up in the log.
    for (int i = 0; i < 20; ++i) {
        pts.push_back({pts.back().x + 0.1f, 0});
        edge->SetPoints(pts);
        auto* c = line->AddComponent<CircleCollider2D>();
        c->SetOffset(pts.back());
        c->SetRadius(0.05f);
        Steps(1);
    }
    EXPECT_EQ(Take(), std::vector<std::string>{});
}

TEST_F(EdgeCollider2DTest, LineDrawnFarFromItsOriginFallsAsOneBodyOnceDynamic) {
    Ground("ground", 200);
    GameObject* line = Make("line", {0, 0});
    line->transform()->SetParent(Make("drawer", {0, 0})->transform());
    Rigidbody2D* rb = Body(line, RigidbodyType2D::Kinematic);
    std::vector<Vector2> pts;
    // The points run from x = 40 to 45.9 in a shallow zigzag 0.12 high, far from the object's
    // origin.
    for (int i = 0; i < 60; ++i) pts.push_back({40 + 0.1f * static_cast<float>(i), 3 + 0.02f * static_cast<float>(i % 7)});
    DrawnLine(line, pts, 0.05f);
    Steps(30);
    EXPECT_EQ(line->transform()->position(), Vector3(0, 0, 0));  // held while drawn

    line->SetLayer(LINE_DRAWN);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    // The mass stays 1 however many circles and boxes the line is made of.
    EXPECT_NEAR(rb->mass(), 1, 1e-5f);
    // Halfway between 40 and 45.9; the centre must follow the shapes, not the object's origin.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 42.95f, 0.05f);
    Steps(120);
    // Resting on the ground: its lowest point sits one radius above y = 0.
    RaycastHit2D hit = Physics2D::Raycast({43, -0.5f}, {0, 1}, 10, LayerMask::GetMask({"LineDrawn"}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 0.01f, 0.05f);
    // A bad mass or centre of mass would show up as a rotation that is not a number.
    EXPECT_TRUE(std::isfinite(line->transform()->rotationZ()));
}

TEST_F(EdgeCollider2DTest, PointsTooCloseTogetherAreMergedNotFedToBox2D) {
    GameObject* line = Make("line", {0, 0});
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetEdgeRadius(0.05f);
    // The first three points collapse into one and so do the last three, which leaves a single
    // segment.
    edge->SetPoints({{0, 0}, {0.001f, 0}, {0.002f, 0.001f}, {1, 0}, {1, 0}, {1.003f, 0}});
    EXPECT_EQ(edge->shapeCount(), 3);  // two circles and the box between them
    edge->SetEdgeRadius(0);
    // All points fall together, so no segment remains, and without a radius there is no circle
    // either.
    edge->SetPoints({{0, 0}, {0, 0}, {0.004f, 0}});
    EXPECT_EQ(edge->shapeCount(), 0);
    edge->SetPoints({});
    EXPECT_EQ(edge->shapeCount(), 0);
    // Stepping must also work with an edge that has no shapes.
    Steps(2);
}

}  // namespace
