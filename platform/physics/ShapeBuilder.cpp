/*
 * Checks shapes given by a collider and attaches them to its Box2D body as fixtures. A collider
 * maps its points with ToBody and its radii with ScaleRadius, then calls the Add methods, which
 * work in body space and end in Create. Large polygons and ones that are not convex take a detour
 * through ShapeGeometry and come back as several convex pieces. Fixtures are recorded in the
 * collider's own list, and problems go through Fail, which uses a flag on the collider to stay
 * quiet after the first.
 */
#include "platform/physics/ShapeBuilder.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/ShapeGeometry.h"

namespace engine {

namespace {
// Pose and scale pass through float arithmetic, so frames are compared with a small slack; an
// exact test would see a change in mere rounding noise.
constexpr float FRAME_TOLERANCE = 1e-5f;
bool Near(float a, float b) { return std::fabs(a - b) <= FRAME_TOLERANCE; }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
constexpr const char* OUT_OF_REACH =
    "the shape reaches more than 100000 m from its body, or is not finite (check its size, radius, offset, "
    "points and the object's scale)";
}  // namespace

bool ShapeFrame::Matches(const ShapeFrame& o) const {
    return Near(position.x, o.position.x) && Near(position.y, o.position.y) && Near(angle, o.angle) &&
           Near(scale.x, o.scale.x) && Near(scale.y, o.scale.y);
}

// The sine and cosine are computed once because ToBody runs for each point. The collider and body
// are held by reference and must outlive the builder.
ShapeBuilder::ShapeBuilder(Collider2D& collider, b2Body& body, const ShapeFrame& frame)
    : _collider(collider), _body(body), _frame(frame), _cos(std::cos(frame.angle)), _sin(std::sin(frame.angle)) {}

// The order matters: offset, scale, rotation, then position. With offset (1, 0), scale (2, 1),
// angle 90 degrees and position (0, 3), the point (1, 0) becomes (2, 0), then (4, 0), then (0, 4)
// and ends at (0, 7).
Vector2 ShapeBuilder::ToBody(Vector2 local) const {
    Vector2 o = _collider.offset();
    Vector2 s((local.x + o.x) * _frame.scale.x, (local.y + o.y) * _frame.scale.y);
    return {_frame.position.x + _cos * s.x - _sin * s.y, _frame.position.y + _sin * s.x + _cos * s.y};
}

float ShapeBuilder::ScaleRadius(float radius) const {
    // A circle cannot become an ellipse, so one axis decides. Scale (-3, 2) turns radius 0.5 into
    // 1.5; the absolute value keeps a mirrored object from getting a negative radius.
    return radius * std::max(std::fabs(_frame.scale.x), std::fabs(_frame.scale.y));
}

size_t ShapeBuilder::fixtureCount() const { return _collider._fixtures.size(); }

void ShapeBuilder::Fail(const char* problem) const {
    // The first report wins until the flag is cleared elsewhere, so callers may add a general
    // message after a specific one without logging twice.
    if (_collider._reportedInvalid) return;
    _collider._reportedInvalid = true;
    const GameObject* o = _collider.gameObject();
    Log::Errorf("{} on '{}': {}; the collider has no shape until this is fixed", _collider.TypeName(),
                o ? ShortText(o->name, 80) : std::string("?"), problem);
}

// Box2D clones the shape in CreateFixture, which is why callers can pass one from their stack.
bool ShapeBuilder::Create(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    // Mass is set by the physics world from all fixtures at once; a density here would make Box2D
    // recompute it for every fixture added.
    def.density = 0;
    def.friction = std::max(_collider.friction(), 0.0f);
    def.restitution = std::max(_collider.bounciness(), 0.0f);
    def.isSensor = _collider.isTrigger();
    // This is the way back from a fixture to its collider, read by ColliderOf. The collider must
    // therefore stay at its address while the fixture lives.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&_collider);
    _collider._fixtures.push_back(_body.CreateFixture(&def));
    return true;
}

bool ShapeBuilder::InReach(Vector2 p) const {
    if (PhysicsLimits::InReach(p)) return true;
    Fail(OUT_OF_REACH);
    return false;
}

bool ShapeBuilder::AddCircle(Vector2 center, float radius) {
    // The negated comparison also catches a NaN radius. The second Fail after InReach does no
    // harm, as only the first is logged.
    if (!InReach(center) || !(radius <= PhysicsLimits::MAX_COORDINATE)) {
        Fail(OUT_OF_REACH);
        return false;
    }
    // Too small a circle is refused without a report here, leaving it to the caller to explain the
    // false result.
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.5f * ShapeGeometry::MIN_POINT_DISTANCE) return false;
    b2CircleShape circle;
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = radius;
    return Create(circle);
}

bool ShapeBuilder::AddPolygon(std::span<const Vector2> loop, float radius) {
    for (Vector2 p : loop)
        if (!InReach(p)) return false;
    if (!(radius <= PhysicsLimits::MAX_COORDINATE)) {
        Fail(OUT_OF_REACH);
        return false;
    }
    // Bounds the work below, where IsSimple compares pairs of edges and Triangulate rescans the
    // loop for each ear.
    if (loop.size() > PhysicsLimits::MAX_POLYGON_POINTS) {
        Fail("a polygon has more than 64 points; split it or use an edge collider");
        return false;
    }
    if (loop.size() <= static_cast<size_t>(ShapeGeometry::MAX_POLYGON_VERTICES)) {
        // A stack array keeps this common path free of allocations. The size test above guarantees
        // that the copy fits.
        std::array<Vector2, ShapeGeometry::MAX_POLYGON_VERTICES> ccw;
        const std::span<Vector2> piece(ccw.data(), loop.size());
        std::copy(loop.begin(), loop.end(), piece.begin());
        // IsAcceptedConvex wants counter-clockwise order, so a clockwise loop, which has negative
        // area, is turned round first. A mirroring scale can also produce one.
        if (ShapeGeometry::SignedArea(piece) < 0) std::reverse(piece.begin(), piece.end());
        if (ShapeGeometry::IsAcceptedConvex(piece)) return AddConvex(piece, radius);
    }
    bool usedHull = false;
    auto pieces = ShapeGeometry::ConvexPieces(std::vector<Vector2>(loop.begin(), loop.end()), &usedHull);
    // Reached when too little is left after cleaning or the area is too small; the caller decides
    // what to report.
    if (pieces.empty()) return false;
    if (usedHull) Fail("the points cross themselves; the convex hull stands in for them");
    for (auto& piece : pieces) AddConvex(piece, radius);
    return true;
}

bool ShapeBuilder::AddConvex(std::span<const Vector2> loop, float radius) {
    if (!ShapeGeometry::IsAcceptedConvex(loop)) return false;
    // The check above limits the loop to MAX_POLYGON_VERTICES, which must not exceed
    // b2_maxPolygonVertices or this array would overflow.
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < loop.size(); ++i) v[i].Set(loop[i].x, loop[i].y);
    b2PolygonShape poly;
    poly.Set(v, static_cast<int32>(loop.size()));
    // The radius can only grow beyond Box2D's default skin; zero, smaller or non-finite values
    // leave the default in place.
    if (std::isfinite(radius) && radius > b2_polygonRadius) poly.m_radius = radius;
    return Create(poly);
}

bool ShapeBuilder::AddEdge(Vector2 a, Vector2 b) {
    if (!InReach(a) || !InReach(b)) return false;
    // Squared lengths are compared, which spares a square root.
    if (!Finite(a) || !Finite(b) || (b - a).sqrMagnitude() < ShapeGeometry::MIN_POINT_DISTANCE * ShapeGeometry::MIN_POINT_DISTANCE)
        return false;
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
    return Create(edge);
}

bool ShapeBuilder::AddSegmentBox(Vector2 a, Vector2 b, float halfWidth) {
    Vector2 d = b - a;
    const float len = d.magnitude();
    if (!InReach(a) || !InReach(b)) return false;
    if (!(halfWidth <= PhysicsLimits::MAX_COORDINATE)) {
        Fail(OUT_OF_REACH);
        return false;
    }
    if (!Finite(a) || !Finite(b) || len < ShapeGeometry::MIN_POINT_DISTANCE || !(halfWidth > 0.0005f)) return false;
    b2PolygonShape box;
    Vector2 mid = (a + b) * 0.5f;
    // The box is centred between the ends and turned along the segment. From (0, 0) to (0, 4) the
    // centre is (0, 2), the half length 2 and the angle 90 degrees, so it ends flush with both
    // points.
    box.SetAsBox(len * 0.5f, halfWidth, b2Vec2(mid.x, mid.y), std::atan2(d.y, d.x));
    return Create(box);
}

}  // namespace engine
