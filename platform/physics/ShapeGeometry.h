// Geometry that shapes from data pass through before Box2D sees them: point cleaning, convex hulls
// and the split of any simple polygon into convex pieces Box2D accepts (3 to 8 well separated,
// strictly convex vertices). Box2D aborts the process on a shape it rejects, so nothing skips this.
#pragma once

#include <span>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class ShapeGeometry {
public:
    // Points closer than this are one point (Box2D welds at 0.0025 m and asserts on chains at 0.005 m).
    static constexpr float MIN_POINT_DISTANCE = 0.005f;
    // Smallest polygon area kept; slivers below it are dropped.
    static constexpr float MIN_AREA = 1e-6f;
    static constexpr int MAX_POLYGON_VERTICES = 8;

    // Drops every point closer than MIN_POINT_DISTANCE to the point kept before it.
    static std::vector<Vector2> CleanPolyline(const std::vector<Vector2>& points);
    // As CleanPolyline, and the last point also against the first (a closed loop).
    static std::vector<Vector2> CleanLoop(const std::vector<Vector2>& points);
    // Positive for counter-clockwise loops.
    static float SignedArea(std::span<const Vector2> loop);
    // Counter-clockwise hull without collinear points; fewer than 3 points when the input has no area.
    static std::vector<Vector2> ConvexHull(std::vector<Vector2> points);
    static bool IsStrictlyConvex(std::span<const Vector2> ccwLoop);
    // No two edges that are not neighbours meet or cross.
    static bool IsSimple(const std::vector<Vector2>& loop);
    // Whether Box2D builds this counter-clockwise polygon as given.
    static bool IsAcceptedConvex(std::span<const Vector2> ccwLoop);
    // Triangles of a simple polygon by ear clipping; false when the loop crosses itself.
    static bool Triangulate(const std::vector<Vector2>& ccwLoop, std::vector<std::vector<Vector2>>& triangles);
    // Convex pieces of a loop (any winding): a convex loop is fanned into pieces of at most 8 vertices,
    // a concave one triangulated and merged back where the union stays convex. A self-crossing loop
    // falls back to its convex hull and `usedHull` says so. Empty when the loop has no area.
    static std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& loop, bool* usedHull = nullptr);
};

}  // namespace engine
