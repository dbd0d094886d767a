// Queries: nearest hits with their geometry, layer masks and the default mask, trigger colliders,
// casts that start inside a collider, circle casts with and without a direction, overlap tests.
#include "PhysicsScene.h"

using namespace engine;
using namespace physicstest;

namespace {

// Asks the static Physics2D queries about colliders placed at known spots and compares the answers
// with geometry that can be worked out by hand. Most boxes are 1 x 1, so a wall centred at x has
// its faces at x - 0.5 and x + 0.5, and a ray along the x axis should stop at the nearer one. Most
// tests query straight after placing the colliders, without a step. Steps appear only where an
// object is destroyed, because its collider stays until the frame ends. The parameterised classes
// inherit this fixture and run one test body for each row of their tables.
class Physics2DTest : public PhysicsScene {
protected:
    // The base constructor has already installed physics with a gravity of -9.81 from the project
    // settings, so this call has to come after it to take effect.
    Physics2DTest() { Physics2D::SetGravity({0, 0}); }
    // A 1 x 1 box without a body.
    BoxCollider2D* Wall(const std::string& name, Vector2 at, int layer = 0, bool trigger = false) {
        return Box(Make(name, at, layer), {1, 1}, trigger);
    }
};

TEST_F(Physics2DTest, RaycastReportsTheNearestHitWithItsGeometry) {
    // The far wall is made first, so an answer that merely followed the order of creation would
    // name the wrong collider.
    Wall("far", {6, 0});
    BoxCollider2D* near = Wall("near", {3, 0});
    GameObject* crate = Make("crate", {9, 0});
    Rigidbody2D* rb = Body(crate, RigidbodyType2D::Dynamic);
    Box(crate, {1, 1});

    // The direction has length 2 on purpose. The distance must still come out in world units: the
    // near wall's left face is at 3 - 0.5 = 2.5, and the fraction is 2.5 / 10 = 0.25.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    // A collider without a body leaves the rigidbody null, and the hit's transform is then the
    // collider's own.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, near->transform());
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.25f, 1e-4f);

    // Coming from the right, the ray meets the crate first, at its right face 9 + 0.5 = 9.5, which
    // is 12 - 9.5 = 2.5 away. This collider has a body, so the hit must carry it.
    RaycastHit2D body = Physics2D::Raycast({12, 0}, {-1, 0});
    ASSERT_TRUE(body);
    EXPECT_EQ(body.rigidbody, rb);
    EXPECT_EQ(body.transform, crate->transform());
    EXPECT_NEAR(body.distance, 2.5f, 1e-4f);

    // A length of 2.4 ends 0.1 short of the face at 2.5. If the length were multiplied by the
    // unnormalised direction, the ray would reach 4.8 and hit.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {2, 0}, 2.4f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10));
    // At y = 2 the ray passes above every box, since their tops are at 0.5.
    EXPECT_FALSE(Physics2D::Raycast({0, 2}, {1, 0}));
}

// One row of the mask table. The mask value is ignored when useDefault is set, and hit is the
// answer expected from every query in the test.
struct MaskCase {
    const char* name;
    int layer;
    bool trigger;
    bool useDefault;
    uint32_t mask;
    bool hit;
};

class MaskTest : public Physics2DTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, EveryQueryHonoursTheMask) {
    const MaskCase c = GetParam();
    BoxCollider2D* target = Wall("target", {3, 0}, c.layer, c.trigger);
    const LayerMask mask = c.useDefault ? Physics2D::DefaultRaycastLayers() : LayerMask(c.mask);
    // A hit must be the target itself and a miss must be null, so a query that returns some other
    // collider fails in both kinds of row.
    auto expected = [&](Collider2D* found) { return c.hit ? found == target : found == nullptr; };
    EXPECT_TRUE(expected(Physics2D::Raycast({0, 0}, {1, 0}, 10, mask).collider));
    EXPECT_TRUE(expected(Physics2D::CircleCast({0, 0}, 0.2f, {1, 0}, 10, mask).collider));
    // With no direction and no distance the circle stays where it is, so this checks the mask on
    // the standing circle rather than on a moving one.
    EXPECT_TRUE(expected(Physics2D::CircleCast({3, 0}, 0.2f, {0, 0}, 0, mask).collider));
    // The circle's centre lies outside the box. It spans x from 3.4 to 3.8 and so overlaps the
    // right face at 3.5.
    EXPECT_TRUE(expected(Physics2D::OverlapCircle({3.6f, 0}, 0.2f, mask)));
    EXPECT_TRUE(expected(Physics2D::OverlapPoint({3, 0}, mask)));
    // Leaving the mask argument out must give the same answer as passing the default layers
    // explicitly.
    if (c.useDefault) {
        EXPECT_TRUE(expected(Physics2D::Raycast({0, 0}, {1, 0}).collider));
        EXPECT_TRUE(expected(Physics2D::OverlapPoint({3, 0})));
    }
}

// Layer 2 is "Ignore Raycast" in the scene's project settings: the default mask leaves it out, yet
// a mask with bit 2 set still finds it. The last row passes an explicit 0, which must match
// nothing and must not be taken for "use the default". The lambda turns each row's name into the
// test's name, so names must be unique and made of characters that a test name may contain.
INSTANTIATE_TEST_SUITE_P(Masks, MaskTest,
                         ::testing::Values(MaskCase{"DefaultLayerDefaultMask", 0, false, true, 0, true},
                                           MaskCase{"TriggerIsHit", 0, true, true, 0, true},
                                           MaskCase{"IgnoreRaycastLeftOutByDefault", 2, false, true, 0, false},
                                           MaskCase{"IgnoreRaycastAskedFor", 2, false, false, 1u << 2, true},
                                           MaskCase{"OtherLayerMasked", HAZARD, false, false, 1u << 0, false},
                                           MaskCase{"LayerInMask", HAZARD, true, false, 1u << HAZARD, true},
                                           MaskCase{"EmptyMask", 0, false, false, 0, false}),
                         [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// Colliders of layers not asked for are passed over without cutting the ray short.
TEST_F(Physics2DTest, CollidersOfOtherLayersNeitherHideNorShortenTheRay) {
    // Along the ray the left faces lie at 1.5 for the blocker, 4.5 for the target and 7.5 for the
    // one behind. With the plain mask the distance must therefore be 4.5, not the blocker's 1.5.
    BoxCollider2D* blocker = Wall("blocker", {2, 0}, HAZARD);
    BoxCollider2D* target = Wall("target", {5, 0});
    Wall("behind", {8, 0}, HAZARD);
    const LayerMask plain(1u << 0), hazard(1u << HAZARD), both((1u << 0) | (1u << HAZARD));
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 20, plain);
    EXPECT_EQ(hit.collider, target);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, hazard).collider, blocker);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, both).collider, blocker);
    // From the right the hazard wall at x = 8 comes first, so passing over other layers is checked
    // from this side too.
    EXPECT_EQ(Physics2D::Raycast({10, 0}, {-1, 0}, 20, plain).collider, target);
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 20, plain).size(), 1u);
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 20, both).size(), 3u);
}

TEST_F(Physics2DTest, CastsStartingInsideAColliderSkipItButOverlapTestsReportIt) {
    // This box covers -0.5 to 0.5 on both axes, so the casts that begin at or near the origin
    // start inside it.
    BoxCollider2D* source = Wall("source", {0, 0});
    BoxCollider2D* target = Wall("target", {3, 0});
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, target);
    // Going left there is nothing beyond the source, so skipping it must leave an empty result
    // rather than report the box on the way out.
    EXPECT_EQ(Physics2D::Raycast({0.2f, 0.2f}, {-1, 0}).collider, nullptr);
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.1f, {1, 0}, 10).collider, target);
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, LayerMask::Everything()).size(), 1u);
    // Each cast looks afresh: what one cast from inside skipped, the next one from outside meets.
    EXPECT_EQ(Physics2D::Raycast({-2, 0}, {1, 0}).collider, source);
    EXPECT_EQ(Physics2D::CircleCast({-2, 0}, 0.1f, {1, 0}, 10).collider, source);
    EXPECT_EQ(Physics2D::RaycastAll({-2, 0}, {1, 0}, 10, LayerMask::Everything()).size(), 2u);

    // Without a direction the circle cast acts as an overlap test, so it reports the source that
    // the moving cast from the same place skipped.
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.1f, {0, 0}, 1).collider, source);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), source);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), source);
}

TEST_F(Physics2DTest, MovingCircleCastStopsWhereTheCircleFirstTouches) {
    BoxCollider2D* wall = Wall("wall", {3.5f, 0});  // left face at x = 3
    // The circle's front edge runs 0.5 ahead of its centre, so the centre can travel 3 - 0.5 = 2.5
    // before contact. The distance measures the centre's travel, while the point lies on the wall
    // at x = 3. The tolerance of 0.02 is wider than the 1e-4 used for rays.
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
    EXPECT_NEAR(hit.point.x, 3, 0.02f);
    EXPECT_NEAR(hit.point.y, 0, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    // After 2.4 units the circle's edge is at 2.9, still 0.1 from the wall. In the next check its
    // lowest edge is at 2 - 0.5 = 1.5, above the wall's top at 0.5.
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 2.4f));
    EXPECT_FALSE(Physics2D::CircleCast({0, 2}, 0.5f, {1, 0}, 10));
}

TEST_F(Physics2DTest, CircleAlreadyTouchingAtTheStartReportsDistanceZero) {
    BoxCollider2D* wall = Wall("wall", {0.8f, 0});  // left face at x = 0.3
    // The circle reaches x = 0.5 and so overlaps the wall by 0.2, but its centre is outside, which
    // makes this a hit and not a skipped start. The cast goes upwards, so the expected normal of
    // -1 in x has to come from the contact and not from the direction of travel.
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.5f, {0, 1}, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, wall);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_NEAR(hit.point.x, 0.3f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
}

TEST_F(Physics2DTest, ZeroDirectionCircleCastReportsTheNearestTouchedCollider) {
    // The left box's near face is at -0.9 + 0.5 = -0.4 and the right box's at 0.7 - 0.5 = 0.2. The
    // circle of radius 0.5 touches both, and the right one must win although it is made second.
    Wall("left", {-0.9f, 0});
    BoxCollider2D* right = Wall("right", {0.7f, 0});
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.5f, {0, 0}, 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, right);
    EXPECT_EQ(hit.distance, 0);
    // A radius of 0.1 touches neither box. The distance of 1 must not count without a direction,
    // or the face at 0.2 would be reached.
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.1f, {0, 0}, 1));
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.5f, LayerMask::Everything()).size(), 2u);
}

TEST_F(Physics2DTest, RaycastAllGivesOneHitPerColliderNearestFirst) {
    // The walls are made out of order, so the sorted result below cannot come from the order of
    // creation.
    Wall("c", {7, 0});
    Wall("a", {3, 0});
    Wall("b", {5, 0});
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 20, LayerMask::Everything());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "a");
    EXPECT_EQ(hits[1].collider->name(), "b");
    EXPECT_EQ(hits[2].collider->name(), "c");
    // The line ends at x = 4, past the first wall's face at 2.5 and before the second's at 4.5.
    EXPECT_EQ(Physics2D::Linecast({0, 0}, {4, 0}, LayerMask::Everything()).collider->name(), "a");
}

struct UnusableRay {
    const char* name;
    Vector2 origin;
    Vector2 direction;
    float distance;
};

class UnusableRayTest : public Physics2DTest, public ::testing::WithParamInterface<UnusableRay> {};

// Both casts refuse the same rays, and none of them may reach Box2D (which would abort).
TEST_P(UnusableRayTest, BothRayCastsHitNothing) {
    // A wall stands in the way so that an empty answer shows the ray was refused, which an empty
    // scene could not show.
    Wall("wall", {3, 0});
    const UnusableRay c = GetParam();
    EXPECT_FALSE(Physics2D::Raycast(c.origin, c.direction, c.distance, LayerMask::Everything()));
    EXPECT_TRUE(Physics2D::RaycastAll(c.origin, c.direction, c.distance, LayerMask::Everything()).empty());
}

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// Each row spoils one argument and keeps the others usable, so a refusal can be traced to that
// argument. The NaN direction has a valid y of 1, which means that checking one component is not
// enough.
INSTANTIATE_TEST_SUITE_P(Rays, UnusableRayTest,
                         ::testing::Values(UnusableRay{"NanOrigin", {NOT_A_NUMBER, 0}, {1, 0}, 10},
                                           UnusableRay{"InfiniteOrigin", {-INF, 0}, {1, 0}, 10},
                                           UnusableRay{"InfiniteDirection", {0, 0}, {INF, 0}, 10},
                                           UnusableRay{"NanDirection", {0, 0}, {NOT_A_NUMBER, 1}, 10},
                                           UnusableRay{"ZeroDirection", {0, 0}, {0, 0}, 10},
                                           UnusableRay{"NanDistance", {0, 0}, {1, 0}, NOT_A_NUMBER},
                                           UnusableRay{"NegativeDistance", {0, 0}, {1, 0}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics2DTest, QueriesSeeNewCollidersAtOnceAndMarkedOnesUntilTheEndOfTheFrame) {
    GameObject* o = Make("late", {3, 0});
    Box(o, {1, 1});
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}));
    // The offset lifts the box to y from 1.5 to 2.5. The next two queries run without a step in
    // between, so the shape must follow the setter at once.
    o->GetComponent<BoxCollider2D>()->SetOffset({0, 2});
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
    EXPECT_TRUE(Physics2D::Raycast({0, 2}, {1, 0}));
    // Destroy only marks the object, so the next query still finds its collider. The frame run by
    // Steps(1) removes it.
    Destroy(o);
    EXPECT_TRUE(Physics2D::Raycast({0, 2}, {1, 0}));
    Steps(1);
    EXPECT_FALSE(Physics2D::Raycast({0, 2}, {1, 0}));
}

// The world answers a query for layers no collider is on without looking: what it knows of the
// layers in use follows colliders moved between layers, switched off and on, and destroyed.
TEST_F(Physics2DTest, QueriesFollowCollidersAsTheyChangeLayersAndLeaveTheWorld) {
    const LayerMask hazard(1u << HAZARD), cantDraw(1u << CANT_DRAW_OVER);
    // How many of the query kinds find the collider at (3, 0).
    auto found = [](LayerMask mask) {
        return int(bool(Physics2D::Raycast({0, 0}, {1, 0}, 10, mask))) +
               int(!Physics2D::RaycastAll({0, 0}, {1, 0}, 10, mask).empty()) +
               int(bool(Physics2D::CircleCast({0, 0}, 0.2f, {1, 0}, 10, mask))) +
               int(Physics2D::OverlapCircle({3, 0}, 0.2f, mask) != nullptr) +
               int(!Physics2D::OverlapCircleAll({3, 0}, 0.2f, mask).empty()) +
               int(Physics2D::OverlapPoint({3, 0}, mask) != nullptr) +
               int(!Physics2D::OverlapPointAll({3, 0}, mask).empty());
    };
    constexpr int ALL = 7;
    BoxCollider2D* first = Wall("first", {3, 0}, HAZARD);
    EXPECT_EQ(found(hazard), ALL);
    EXPECT_EQ(found(cantDraw), 0);

    // The move has to show on both sides: the new layer gains the collider and the old one, now
    // without any, must answer empty.
    first->gameObject()->SetLayer(CANT_DRAW_OVER);
    EXPECT_EQ(found(cantDraw), ALL);
    EXPECT_EQ(found(hazard), 0);

    // Two colliders now share a place and a layer. Switching one off must not make the layer count
    // as empty while the other remains.
    BoxCollider2D* second = Wall("second", {3, 0}, CANT_DRAW_OVER);
    first->SetEnabled(false);
    EXPECT_EQ(found(cantDraw), ALL) << "the second is still there";
    // With the first collider still disabled, this removes the last one in use on the layer, once
    // the frame has ended.
    Destroy(second->gameObject());
    Steps(1);
    EXPECT_EQ(found(cantDraw), 0);
    first->SetEnabled(true);
    EXPECT_EQ(found(cantDraw), ALL);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(found(cantDraw), 0);
    // On its return the collider must be entered under the layer it has now, not the one it had
    // when it left.
    first->gameObject()->SetLayer(HAZARD);  // changed while out of the world
    first->gameObject()->SetActive(true);
    EXPECT_EQ(found(hazard), ALL);
    EXPECT_EQ(found(cantDraw), 0);
}

TEST_F(Physics2DTest, ColliderOwnQueriesFollowItsShape) {
    GameObject* o = Make("o", {2, 1});
    o->transform()->SetLocalScale({2, 2, 1});
    // The scale of 2 doubles both radius and offset: the radius becomes 1 and the centre moves to
    // 2 + 0.5 * 2 = 3. The circle thus covers x from 2 to 4 at y = 1, so 3.9 is inside and 1.9
    // just outside.
    CircleCollider2D* c = Circle(o, 0.5f);
    c->SetOffset({0.5f, 0});
    Bounds b = c->bounds();
    EXPECT_NEAR(b.center.x, 3, 1e-4f);
    EXPECT_NEAR(b.size.x, 2, 1e-4f);
    EXPECT_TRUE(c->OverlapPoint({3.9f, 1}));
    EXPECT_FALSE(c->OverlapPoint({1.9f, 1}));
}

}  // namespace
