/*
 * Turns an arbitrary list of points into convex, counter-clockwise pieces that Box2D accepts.
 * ConvexPieces drives the work: it cleans the loop, replaces a self-crossing one by its hull,
 * fixes the winding and drops straight vertices. A loop that is still not convex is cut into
 * triangles, which are merged again where possible, while a convex one is split into a fan. The
 * steps rely on that order, because the convexity and ear tests read a positive cross product as a
 * left turn. No state is kept between calls.
 */
#include "platform/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Twice the signed area of the triangle o, a, b: positive when the path turns left at a, negative
// when it turns right, zero on a line. For (0, 0), (1, 0), (1, 1) it gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// A turn counts as convex only when clearly so; nearly collinear vertices are treated as straight.
constexpr float TURN_EPSILON = 1e-9f;

// Expects a, b, c counter-clockwise. Points on the border count as inside, which stops an ear from
// being cut along a vertex that touches it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= -TURN_EPSILON && Cross(b, c, p) >= -TURN_EPSILON && Cross(c, a, p) >= -TURN_EPSILON;
}

bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    // A true crossing: the ends of each segment lie on opposite sides of the other.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // Only a bounding-box test, so it is valid just for a point already known to be on the line,
    // which the zero checks below ensure. Touching ends and overlapping collinear segments count
    // as meeting.
    auto onSegment = [](Vector2 p, Vector2 q, Vector2 r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}

// Vertices of `piece` in order; the shared edge a->b of `p` is b->a in `q`.
bool TryMerge(const std::vector<Vector2>& p, const std::vector<Vector2>& q, std::vector<Vector2>& merged) {
    const size_t np = p.size(), nq = q.size();
    // The two shared vertices are counted once in the union: two triangles give 3 + 3 - 2 = 4.
    if (np + nq - 2 > static_cast<size_t>(ShapeGeometry::MAX_POLYGON_VERTICES)) return false;
    for (size_t i = 0; i < np; ++i) {
        Vector2 a = p[i], b = p[(i + 1) % np];
        for (size_t j = 0; j < nq; ++j) {
            // Exact equality is enough because all pieces copy their coordinates from the same
            // loop. Both being counter-clockwise, they run along a shared edge in opposite
            // directions.
            if (!(q[j] == b && q[(j + 1) % nq] == a)) continue;
            merged.clear();
            // p from b round to a, then q's vertices strictly between a and b.
            for (size_t k = 0; k < np; ++k) merged.push_back(p[(i + 1 + k) % np]);
            // Skips q[j] and q[j + 1], which are b and a. For p = {A, B, C} and q = {C, B, D} the
            // edge is B to C, and the result is C, A, B, D.
            for (size_t k = 2; k < nq; ++k) merged.push_back(q[(j + k) % nq]);
            // The first shared edge decides. On false, merged may hold a rejected outline, so
            // callers must use it only after true.
            return ShapeGeometry::IsStrictlyConvex(merged);
        }
    }
    return false;
}

}  // namespace

std::vector<Vector2> ShapeGeometry::CleanPolyline(const std::vector<Vector2>& points) {
    std::vector<Vector2> out;
    out.reserve(points.size());
    const float minSq = MIN_POINT_DISTANCE * MIN_POINT_DISTANCE;
    for (Vector2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Measures from the last kept point, not the previous input, so many tiny steps still add
        // up. With a limit of 0.005 and x = 0, 0.003, 0.006, the middle point goes and the last
        // stays.
        if (out.empty() || (p - out.back()).sqrMagnitude() >= minSq) out.push_back(p);
    }
    return out;
}

std::vector<Vector2> ShapeGeometry::CleanLoop(const std::vector<Vector2>& points) {
    // The polyline pass does not compare the last point with the first. The loop below does, which
    // removes a closing point that repeats the start.
    std::vector<Vector2> out = CleanPolyline(points);
    const float minSq = MIN_POINT_DISTANCE * MIN_POINT_DISTANCE;
    while (out.size() > 1 && (out.back() - out.front()).sqrMagnitude() < minSq) out.pop_back();
    return out;
}

// The shoelace sum, positive for counter-clockwise loops. The triangle (0, 0), (2, 0), (0, 2) sums
// to 4 and gives 2; in reverse order it gives -2.
float ShapeGeometry::SignedArea(std::span<const Vector2> loop) {
    float a = 0;
    for (size_t i = 0, n = loop.size(); i < n; ++i) {
        Vector2 p = loop[i], q = loop[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

// Builds the lower chain from left to right, then the upper one back, dropping each point that
// does not make a clear left turn. The result is counter-clockwise without collinear points. Input
// on one line yields just its two ends, so callers must check the size again.
std::vector<Vector2> ShapeGeometry::ConvexHull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vector2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= TURN_EPSILON) --k;
        hull[k++] = pts[i];
    }
    // The bound t protects the finished lower chain: the upper pass can pop only points it added
    // itself.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= TURN_EPSILON) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper chain ends at the starting point again, so the last entry is a repeat and is cut
    // off.
    hull.resize(k - 1);
    return hull;
}

// Each corner must turn left, so a clockwise loop fails as well as one with a dent or a straight
// vertex.
bool ShapeGeometry::IsStrictlyConvex(std::span<const Vector2> loop) {
    const size_t n = loop.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (Cross(loop[i], loop[(i + 1) % n], loop[(i + 2) % n]) <= TURN_EPSILON) return false;
    return true;
}

bool ShapeGeometry::IsSimple(const std::vector<Vector2>& loop) {
    const size_t n = loop.size();
    // Edge i is tested against edges from i + 2 on, because neighbours always share a point and
    // would count as meeting. For 4 points that leaves the pairs 0 and 2, and 1 and 3.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsMeet(loop[i], loop[(i + 1) % n], loop[j], loop[(j + 1) % n])) return false;
        }
    return true;
}

bool ShapeGeometry::IsAcceptedConvex(std::span<const Vector2> loop) {
    const size_t n = loop.size();
    if (n < 3 || n > static_cast<size_t>(MAX_POLYGON_VERTICES)) return false;
    const float minSq = MIN_POINT_DISTANCE * MIN_POINT_DISTANCE;
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(loop[i].x) || !std::isfinite(loop[i].y)) return false;
        // Every pair is compared, not just neighbours, since Box2D welds close vertices and could
        // be left with fewer than three.
        for (size_t j = i + 1; j < n; ++j)
            if ((loop[i] - loop[j]).sqrMagnitude() < minSq) return false;
    }
    return IsStrictlyConvex(loop) && SignedArea(loop) > MIN_AREA;
}

// Ear clipping on a counter-clockwise loop: it cuts off a convex corner whose triangle holds no
// other vertex until three remain. Six points with no straight corners give four triangles. On
// false, triangles may already hold some ears, so the caller must discard them.
bool ShapeGeometry::Triangulate(const std::vector<Vector2>& loop, std::vector<std::vector<Vector2>>& triangles) {
    std::vector<size_t> idx(loop.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    while (idx.size() > 3) {
        bool clipped = false;
        const size_t n = idx.size();
        for (size_t i = 0; i < n; ++i) {
            // idx lists the vertices still in play, so the neighbours are those left after earlier
            // cuts, not those of the original loop.
            Vector2 a = loop[idx[(i + n - 1) % n]], b = loop[idx[i]], c = loop[idx[(i + 1) % n]];
            if (Cross(a, b, c) <= TURN_EPSILON) continue;
            bool ear = true;
            for (size_t k = 0; k < n && ear; ++k) {
                Vector2 p = loop[idx[k]];
                // Compares by value, so another vertex at the same coordinates as a corner does
                // not block the ear.
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) ear = false;
            }
            if (!ear) continue;
            triangles.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The search restarts after each cut, because n and the neighbours no longer match
            // idx.
            break;
        }
        if (!clipped) {
            // What is left is either straight (nothing more to cover) or crosses itself.
            std::vector<Vector2> rest;
            for (size_t i : idx) rest.push_back(loop[i]);
            // A remainder without area loses nothing and counts as success; otherwise the caller
            // falls back to the hull.
            return std::fabs(SignedArea(rest)) <= MIN_AREA;
        }
    }
    if (idx.size() == 3 && Cross(loop[idx[0]], loop[idx[1]], loop[idx[2]]) > TURN_EPSILON)
        triangles.push_back({loop[idx[0]], loop[idx[1]], loop[idx[2]]});
    return true;
}

// An empty result means that no usable area was found. usedHull may be null; it becomes true when
// the hull replaced the given outline, so the caller can report it.
std::vector<std::vector<Vector2>> ShapeGeometry::ConvexPieces(const std::vector<Vector2>& input, bool* usedHull) {
    if (usedHull) *usedHull = false;
    std::vector<std::vector<Vector2>> pieces;
    std::vector<Vector2> loop = CleanLoop(input);
    if (loop.size() < 3) return pieces;
    if (!IsSimple(loop)) {
        if (usedHull) *usedHull = true;
        loop = ConvexHull(loop);
        if (loop.size() < 3) return pieces;
    }
    float area = SignedArea(loop);
    if (std::fabs(area) <= MIN_AREA) return pieces;
    // From here on the loop is counter-clockwise, as the convexity test, Triangulate and the
    // merging need.
    if (area < 0) std::reverse(loop.begin(), loop.end());

    // Straight runs are dropped first so a convex loop with collinear points counts as convex.
    std::vector<Vector2> simplified;
    for (size_t i = 0, n = loop.size(); i < n; ++i) {
        Vector2 prev = loop[(i + n - 1) % n], next = loop[(i + 1) % n];
        if (std::fabs(Cross(prev, loop[i], next)) > TURN_EPSILON) simplified.push_back(loop[i]);
    }
    // If too few corners survive, the unsimplified loop is kept.
    if (simplified.size() >= 3) loop = std::move(simplified);

    if (!IsStrictlyConvex(loop)) {
        std::vector<std::vector<Vector2>> tris;
        if (Triangulate(loop, tris)) {
            // Merging adjacent pieces while the union stays convex keeps the fixture count low.
            bool merged = true;
            std::vector<Vector2> candidate;
            while (merged) {
                merged = false;
                // Each merge ends both loops and starts the search afresh, as the indices have
                // shifted. It also shortens tris by one, so the process must finish.
                for (size_t i = 0; i < tris.size() && !merged; ++i)
                    for (size_t j = i + 1; j < tris.size() && !merged; ++j)
                        if (TryMerge(tris[i], tris[j], candidate)) {
                            tris[i] = candidate;
                            tris.erase(tris.begin() + static_cast<std::ptrdiff_t>(j));
                            merged = true;
                        }
            }
            for (auto& t : tris)
                if (IsAcceptedConvex(t)) pieces.push_back(std::move(t));
            return pieces;
        }
        if (usedHull) *usedHull = true;
        loop = ConvexHull(loop);
        if (loop.size() < 3) return pieces;
    }
    // A convex loop: a fan of pieces sharing the first vertex, each at most 8 vertices.
    const size_t n = loop.size();
    // Each piece holds loop[0] plus up to 7 more vertices, and the next begins at the last one
    // used so that they share an edge. With 10 vertices the pieces are 0 to 7 and then 0, 7, 8, 9.
    const size_t step = static_cast<size_t>(MAX_POLYGON_VERTICES) - 2;
    for (size_t start = 1; start + 1 < n; start += step) {
        std::vector<Vector2> piece{loop[0]};
        for (size_t k = start; k < std::min(n, start + step + 1); ++k) piece.push_back(loop[k]);
        if (IsAcceptedConvex(piece)) pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace engine
