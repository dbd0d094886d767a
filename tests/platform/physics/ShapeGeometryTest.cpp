// Shape checks before Box2D: convex splitting of polygons, and colliders whose data makes no shape
// report it and stay out of the simulation instead of aborting the process.
#include <cmath>

#include "PhysicsScene.h"
#include "platform/engine/Log.h"
#include "platform/physics/ShapeGeometry.h"

using namespace engine;
using namespace physicstest;

namespace {

// Sends point loops through ConvexPieces, first directly and then by way of colliders in a physics
// scene. The table of loops bounds the number of pieces, asks IsAcceptedConvex about each one and
// compares their summed area with that of the cleaned loop, so a split may choose its own cuts as
// long as it loses nothing. The scene tests see the same geometry from outside, through
// shapeCount, the error log, and point and ray queries.
struct PiecesCase {
    const char* name;
    std::vector<Vector2> loop;
    // Inclusive bounds. Equal values demand an exact count, and 0, 0 means the loop must give no
    // piece; the star allows 2 to 6 because it can be cut in several valid ways.
    size_t minPieces, maxPieces;
};

// Adds signed areas, so a piece wound the wrong way would subtract from the total and show up in
// the comparison.
float Area(const std::vector<std::vector<Vector2>>& pieces) {
    float a = 0;
    for (auto& p : pieces) a += ShapeGeometry::SignedArea(p);
    return a;
}

std::vector<Vector2> RegularPolygon(int n, float r) {
    std::vector<Vector2> pts;
    for (int i = 0; i < n; ++i) {
        float t = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({r * std::cos(t), r * std::sin(t)});
    }
    return pts;
}

class ConvexPiecesTest : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(ConvexPiecesTest, PiecesAreAcceptedByBox2DAndCoverTheArea) {
    const PiecesCase c = GetParam();
    auto pieces = ShapeGeometry::ConvexPieces(c.loop);
    EXPECT_GE(pieces.size(), c.minPieces);
    EXPECT_LE(pieces.size(), c.maxPieces);
    for (auto& p : pieces) EXPECT_TRUE(ShapeGeometry::IsAcceptedConvex(p));
    if (!pieces.empty()) {
        // The absolute value is for loops given clockwise, whose own signed area is negative. For
        // the L shape both sides come to 2 * 1 + 1 * 1 = 3.
        EXPECT_NEAR(Area(pieces), std::fabs(ShapeGeometry::SignedArea(ShapeGeometry::CleanLoop(c.loop))), 1e-3f);
    }
}

// Box2D's usual limit is eight corners to a polygon, which is why twelve sides need two pieces:
// one cut shares two corners, leaving 14 to divide, for example 7 and 7.
INSTANTIATE_TEST_SUITE_P(
    Loops, ConvexPiecesTest,
    ::testing::Values(PiecesCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
                      PiecesCase{"Clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
                      PiecesCase{"CollinearPointsOnAnEdge", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
                      PiecesCase{"TwelveSides", RegularPolygon(12, 1), 2, 2},
                      PiecesCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 2},
                      PiecesCase{"Star", {{0, 2}, {0.5f, 0.5f}, {2, 0}, {0.5f, -0.5f}, {0, -2}, {-0.5f, -0.5f}, {-2, 0}, {-0.5f, 0.5f}}, 2, 6},
                      PiecesCase{"AllOnALine", {{0, 0}, {1, 0}, {2, 0}}, 0, 0},
                      PiecesCase{"OnePointRepeated", {{1, 1}, {1, 1}, {1.001f, 1}}, 0, 0},
                      PiecesCase{"NotANumber", {{0, 0}, {1, 0}, {NAN, 1}}, 0, 0}),
    [](const ::testing::TestParamInfo<PiecesCase>& info) { return std::string(info.param.name); });

TEST(ShapeGeometryTest, SelfCrossingLoopFallsBackToItsHull) {
    bool usedHull = false;
    // The edges (0,0)-(1,1) and (1,0)-(0,1) cross in the middle, so the two halves of the loop
    // cancel to a signed area of 0. The hull is the unit square, hence the area of 1 below.
    auto pieces = ShapeGeometry::ConvexPieces({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, &usedHull);
    EXPECT_TRUE(usedHull);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(ShapeGeometry::SignedArea(pieces[0]), 1, 1e-5f);
}

using InvalidShapeTest = PhysicsScene;

TEST_F(InvalidShapeTest, ShapesFromBadDataAreReportedAndLeftOut) {
    LogCapture log;
    GameObject* o = Make("broken", {0, 0});
    auto* poly = o->AddComponent<PolygonCollider2D>();
    // Three colliders without a usable shape: points on one line, a radius of 0 and a box of no
    // width. Each accounts for one of the three errors counted below.
    poly->SetPoints({{0, 0}, {1, 0}, {2, 0}});
    auto* circle = Circle(o, 0);
    auto* box = Box(o, {0, 1});
    Body(o, RigidbodyType2D::Dynamic);
    Steps(3);
    EXPECT_EQ(poly->shapeCount(), 0);
    EXPECT_EQ(circle->shapeCount(), 0);
    EXPECT_EQ(box->shapeCount(), 0);
    EXPECT_TRUE(log.Contains("'broken'", LogLevel::Error));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    Steps(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);  // once per change, not per step

    // The query follows without a step, so the corrected shapes must already be in place by then.
    // The point (0.9, 0.1) is inside the triangle but about 0.91 from the centre of the circle of
    // radius 0.5, so only the polygon can answer.
    poly->SetPoints({{0, 0}, {1, 0}, {1, 1}});
    circle->SetRadius(0.5f);
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.1f}), poly);
    EXPECT_EQ(poly->shapeCount(), 1);
    EXPECT_EQ(circle->shapeCount(), 1);
}

TEST_F(InvalidShapeTest, ConcavePolygonColliderLeavesItsNotchOpen) {
    GameObject* o = Make("ell", {0, 0});
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
    // Falling at x = 1.5, the ray should reach the floor of the notch at y = 1. A collider made
    // from the hull would stop it at 1.5, on the edge from (2,1) to (1,2).
    RaycastHit2D hit = Physics2D::Raycast({1.5f, 3}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
}

}  // namespace
