// Polygon fills, strokes and contours as triangle meshes with soft fringes.
#include "platform/render/Tessellator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float TWO_PI = 2.0f * Mathf::PI;
// A distance in the units of the stroke's points; the comparisons square it to avoid a root.
constexpr float DUPLICATE_EPSILON = 1e-4f;
constexpr float MAX_MITER = 2.5f;
// The soft edge runs from half a pixel inside an outline to half a pixel outside it.
constexpr float HALF_FRINGE = 0.5f;
// Turns up to this many radians are mitred; sharper ones get a round join.
constexpr float MITER_TURN = 0.5f;

// Positive when b lies counter-clockwise of a. The winding, convexity and turn tests below all
// rest on this sign.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
// Keeps the colour channels, so a fringe fades in alpha without drifting towards another colour.
Color Transparent(Color c) {
    return {c.r, c.g, c.b, 0.0f};
}
Vector2 Dir(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a vertex that merely
// touches a candidate ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Scratch space reused between calls; drawing runs on one thread.
std::vector<int>& OrderScratch() {
    static std::vector<int> v;
    return v;
}
// Stroke holds references to its scratch vectors while it calls Disc and ArcFan. Those use no
// scratch themselves; a helper that did could overwrite the stroke being built.
std::vector<Tessellator::StrokePoint>& PointScratch() {
    static std::vector<Tessellator::StrokePoint> v;
    return v;
}
std::vector<Vector2>& DirScratch() {
    static std::vector<Vector2> v;
    return v;
}
std::vector<Tessellator::Corner>& CornerScratch() {
    static std::vector<Tessellator::Corner> v;
    return v;
}

}  // namespace

// Circumference divided by chord, rounded up: radius 10 with chord 2 gives 31.4, so 32 segments.
// The limits keep tiny circles round and huge ones affordable, and a chord of zero or less counts
// as 1.
int Tessellator::CircleSegments(float radius, float chord) {
    if (chord <= 0) chord = 1;
    const float n = std::ceil(TWO_PI * std::fabs(radius) / chord);
    return static_cast<int>(Mathf::Clamp(n, 8.0f, 128.0f));
}

// Appends a contour that closes implicitly: k stops before `segments`, so the starting point is
// not repeated. The larger radius sets the count, which keeps the long side smooth.
void Tessellator::Ellipse(std::vector<Vector2>& out, Vector2 center, Vector2 radii, float rotationDegrees,
                          float chord) {
    const int segments = CircleSegments(std::max(radii.x, radii.y), chord);
    const float rot = rotationDegrees * Mathf::Deg2Rad, cr = std::cos(rot), sr = std::sin(rot);
    for (int k = 0; k < segments; ++k) {
        const float a = TWO_PI * static_cast<float>(k) / static_cast<float>(segments);
        const float x = radii.x * std::cos(a), y = radii.y * std::sin(a);
        out.push_back({center.x + x * cr - y * sr, center.y + x * sr + y * cr});
    }
}

void Tessellator::RoundedRect(std::vector<Vector2>& out, Vector2 center, Vector2 size, float radius,
                              float rotationDegrees, float chord) {
    const float hw = std::fabs(size.x) * 0.5f, hh = std::fabs(size.y) * 0.5f;
    // A 4 by 2 box with radius 3 is limited to radius 1, turning its short sides into half
    // circles. Neighbouring arcs then meet in the same point, and Fill drops such repeats.
    radius = Mathf::Clamp(radius, 0.0f, std::min(hw, hh));
    const size_t first = out.size();
    if (radius <= 1e-6f) {
        out.push_back({hw, -hh});
        out.push_back({hw, hh});
        out.push_back({-hw, hh});
        out.push_back({-hw, -hh});
    } else {
        const Vector2 corners[4] = {{hw - radius, -hh + radius},
                                    {hw - radius, hh - radius},
                                    {-hw + radius, hh - radius},
                                    {-hw + radius, -hh + radius}};
        // Each corner takes a quarter of the circle's segments and emits both of its ends: radius
        // 10 with chord 2 gives 8 steps, so 9 points per corner and 36 in all.
        const int steps = std::max(2, CircleSegments(radius, chord) / 4);
        for (int q = 0; q < 4; ++q) {
            // Corner q = 0 starts at -90 degrees and each next one a quarter turn later, matching
            // the order of `corners`. The outline therefore runs counter-clockwise, as the
            // square-cornered case does.
            const float start = -0.5f * Mathf::PI + 0.5f * Mathf::PI * static_cast<float>(q);
            for (int k = 0; k <= steps; ++k) {
                const float a = start + 0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(steps);
                out.push_back(corners[q] + Dir(a) * radius);
            }
        }
    }
    const float rot = rotationDegrees * Mathf::Deg2Rad, cr = std::cos(rot), sr = std::sin(rot);
    // Starts at `first` because `out` may already hold points of an earlier contour, which must
    // not be rotated or moved.
    for (size_t i = first; i < out.size(); ++i) {
        const Vector2 p = out[i];
        out[i] = {center.x + p.x * cr - p.y * sr, center.y + p.x * sr + p.y * cr};
    }
}

void Tessellator::Arc(std::vector<Vector2>& out, Vector2 center, float radius, float fromDegrees,
                      float toDegrees, float chord) {
    const float sweep = (toDegrees - fromDegrees) * Mathf::Deg2Rad;
    const int full = CircleSegments(radius, chord);
    // The share of a full circle, rounded up: 100 degrees of a 32-segment circle is 8.9, so 9
    // steps and 10 points, both ends included. The sign of the sweep sets the direction, and a
    // zero sweep still yields two equal points.
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / TWO_PI * static_cast<float>(full))));
    for (int k = 0; k <= steps; ++k) {
        const float a =
            fromDegrees * Mathf::Deg2Rad + sweep * static_cast<float>(k) / static_cast<float>(steps);
        out.push_back(center + Dir(a) * radius);
    }
}

// Replaces each corner by an arc tangent to both of its edges. The result goes to a separate
// vector because every corner needs its neighbours' original positions.
void Tessellator::RoundCorners(std::vector<Vector2>& contour, float radius, float chord) {
    const size_t n = contour.size();
    if (n < 3 || radius <= 0) return;
    std::vector<Vector2> rounded;
    rounded.reserve(n * 6);
    for (size_t i = 0; i < n; ++i) {
        const Vector2 p = contour[i];
        const Vector2 prev = contour[(i + n - 1) % n], next = contour[(i + 1) % n];
        const float lp = (prev - p).magnitude(), ln = (next - p).magnitude();
        // An edge this short has no usable direction and would be divided by a length near zero,
        // so the point stays as it is.
        if (lp < 1e-6f || ln < 1e-6f) {
            rounded.push_back(p);
            continue;
        }
        const Vector2 u = (prev - p) / lp, v = (next - p) / ln;
        const float cosTheta = Mathf::Clamp(Vector2::Dot(u, v), -1.0f, 1.0f);
        const float theta = std::acos(cosTheta);
        // Theta is the angle between the two edges. Near pi the outline is straight and needs no
        // arc; near zero it folds back on itself, and the divisions by the tangent and sine of the
        // half angle would blow up.
        if (theta > Mathf::PI - 1e-3f || theta < 1e-3f) {
            rounded.push_back(p);
            continue;
        }
        const float tanHalf = std::tan(theta * 0.5f);
        float t = radius / tanHalf;
        // Cutting at most half of the shorter edge keeps the arcs at both ends of an edge from
        // overlapping. The radius is then derived again from the cut: a square corner with radius
        // 3 and edges of 4 wants t = 3, gets t = 2, and so is rounded with radius 2.
        t = std::min(t, 0.5f * std::min(lp, ln));
        const float r = t * tanHalf;
        const Vector2 bis = (u + v).normalized();
        const Vector2 c = p + bis * (r / std::sin(theta * 0.5f));
        const Vector2 a0 = p + u * t, a1 = p + v * t;
        float start = std::atan2(a0.y - c.y, a0.x - c.x);
        float end = std::atan2(a1.y - c.y, a1.x - c.x);
        // The two angles may lie on either side of the atan2 jump at pi. Wrapping picks the short
        // way round: from 170 to -100 degrees is -270, which becomes 90.
        float sweep = end - start;
        while (sweep > Mathf::PI) sweep -= TWO_PI;
        while (sweep < -Mathf::PI) sweep += TWO_PI;
        const int full = CircleSegments(r, chord);
        const int steps =
            std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / TWO_PI * static_cast<float>(full))));
        for (int k = 0; k <= steps; ++k)
            rounded.push_back(c + Dir(start + sweep * static_cast<float>(k) / static_cast<float>(steps)) * r);
    }
    contour = std::move(rounded);
}

// Sums the cross products of successive points, the last joined to the first. Counter-clockwise
// contours come out positive, which Fill uses to choose its walking direction.
float Tessellator::SignedArea(std::span<const Vector2> contour) {
    float area = 0;
    const size_t n = contour.size();
    for (size_t i = 0; i < n; ++i) area += Cross(contour[i], contour[(i + 1) % n]);
    return area * 0.5f;
}

// The corners must follow the outline in order, since the split runs from v0 to v2. Each quad adds
// its own four vertices, even where a neighbour has equal ones.
void Tessellator::Quad(Mesh& mesh, const MeshVertex& v0, const MeshVertex& v1, const MeshVertex& v2,
                       const MeshVertex& v3) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(v0);
    mesh.vertices.push_back(v1);
    mesh.vertices.push_back(v2);
    mesh.vertices.push_back(v3);
    const uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    mesh.indices.insert(mesh.indices.end(), idx, idx + 6);
}

// Appends to the mesh in stages: clean the outline into `order`, add one vertex per kept point,
// triangulate the inside, then add the fringe ring. An outline with fewer than three distinct
// points or almost no area adds nothing.
void Tessellator::Fill(Mesh& mesh, std::span<const Vector2> contour, Color color, bool fringe, bool tinted) {
    if (contour.size() < 3) return;
    const float area = SignedArea(contour);
    if (std::fabs(area) < 1e-10f) return;
    // Counter-clockwise, without repeated points (rounded shapes produce them where arcs meet), so
    // no triangle degenerates and the convex test below is not fooled.
    float extent = 0;
    for (Vector2 p : contour) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    // The tolerance grows with the coordinates, as float rounding does: points up to 1000 from the
    // origin merge within 0.01, while small shapes use the floor.
    const float same = std::max(1e-6f, extent * 1e-5f);
    std::vector<int>& order = OrderScratch();
    order.clear();
    const size_t count = contour.size();
    for (size_t i = 0; i < count; ++i) {
        // A clockwise contour is walked backwards, so `order` is counter-clockwise either way and
        // the caller's points stay untouched.
        const int index = static_cast<int>(area > 0 ? i : count - 1 - i);
        if (!order.empty() &&
            (contour[static_cast<size_t>(index)] - contour[static_cast<size_t>(order.back())])
                    .sqrMagnitude() <= same * same)
            continue;
        order.push_back(index);
    }
    // The outline closes from last to first, so repeats can also sit across that seam, where the
    // loop above does not compare.
    while (order.size() > 1 &&
           (contour[static_cast<size_t>(order.front())] - contour[static_cast<size_t>(order.back())])
                   .sqrMagnitude() <= same * same)
        order.pop_back();
    const size_t n = order.size();
    if (n < 3) return;
    auto at = [&](int k) { return contour[static_cast<size_t>(order[static_cast<size_t>(k)])]; };

    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t k = 0; k < n; ++k) mesh.vertices.push_back({at(static_cast<int>(k)), {}, color, tinted});
    // For a counter-clockwise outline (e.y, -e.x) points outwards. Dividing by the cosine of the
    // half turn keeps the fringe equally wide along both edges: a square corner gets length 1.41.
    // Very sharp corners stop at MAX_MITER, so their fringe does not shoot out as a spike.
    auto miterAt = [&](size_t k) {
        const Vector2 p = at(static_cast<int>(k));
        const Vector2 prev = at(static_cast<int>((k + n - 1) % n)), next = at(static_cast<int>((k + 1) % n));
        const Vector2 e0 = (p - prev).normalized(), e1 = (next - p).normalized();
        const Vector2 n0(e0.y, -e0.x), n1(e1.y, -e1.x);
        Vector2 miter = (n0 + n1).normalized();
        // Where the outline doubles back, the two normals cancel and leave no direction; the
        // outgoing edge's normal stands in.
        if (miter.sqrMagnitude() < 1e-12f) miter = n1;
        const float cosHalf = Vector2::Dot(miter, n1);
        return miter * (cosHalf > 1.0f / MAX_MITER ? 1.0f / cosHalf : MAX_MITER);
    };
    if (fringe)
        for (size_t k = 0; k < n; ++k) mesh.vertices[base + k].fringe = miterAt(k) * -HALF_FRINGE;

    // A fan from the first vertex covers the shape correctly when it is convex, so this test picks
    // between the cheap fan and ear clipping. The tolerance scales with both edge lengths: for two
    // edges of 10, a cross product down to -0.01 passes.
    bool convex = true;
    for (size_t k = 0; k < n && convex; ++k) {
        const Vector2 p0 = at(static_cast<int>(k)), p1 = at(static_cast<int>((k + 1) % n)),
                      p2 = at(static_cast<int>((k + 2) % n));
        const Vector2 e0 = p1 - p0, e1 = p2 - p1;
        // Nearly straight runs (rounding noise on a flat edge) still count as convex.
        if (Cross(e0, e1) < -1e-4f * e0.magnitude() * e1.magnitude()) convex = false;
    }
    if (convex) {
        for (uint32_t k = 1; k + 1 < n; ++k) {
            const uint32_t tri[3] = {base, base + k, base + k + 1};
            mesh.indices.insert(mesh.indices.end(), tri, tri + 3);
        }
    } else {
        // Ear clipping over positions 0..n-1 of `order` (already counter-clockwise).
        std::vector<int> remaining(n);
        for (size_t k = 0; k < n; ++k) remaining[k] = static_cast<int>(k);
        size_t guard = 0;
        // Each pass cuts one ear and removes its tip, leaving a smaller outline with the same
        // winding. The loop ends at three vertices or when no ear is found.
        while (remaining.size() > 3 && guard < n * n) {
            ++guard;
            bool clipped = false;
            const size_t m = remaining.size();
            for (size_t i = 0; i < m; ++i) {
                const int ia = remaining[(i + m - 1) % m], ib = remaining[i], ic = remaining[(i + 1) % m];
                const Vector2 a = at(ia), b = at(ib), c = at(ic);
                // A reflex or straight vertex cannot be the tip of an ear.
                if (Cross(b - a, c - b) <= 1e-12f) continue;
                bool inside = false;
                // Another remaining vertex inside the candidate means the cut would cross the
                // outline, so the triangle is refused.
                for (size_t j = 0; j < m && !inside; ++j) {
                    const int ij = remaining[j];
                    if (ij == ia || ij == ib || ij == ic) continue;
                    inside = InTriangle(at(ij), a, b, c);
                }
                if (inside) continue;
                const uint32_t tri[3] = {base + static_cast<uint32_t>(ia), base + static_cast<uint32_t>(ib),
                                         base + static_cast<uint32_t>(ic)};
                mesh.indices.insert(mesh.indices.end(), tri, tri + 3);
                // The removal shifts positions and changes the neighbours, so the search starts
                // again on the shorter list.
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (!clipped) break;  // degenerate (self-touching) outline: fan what is left
        }
        // After a normal run three vertices remain and this adds the final triangle, making n - 2
        // in total.
        for (size_t k = 1; k + 1 < remaining.size(); ++k) {
            const uint32_t tri[3] = {base + static_cast<uint32_t>(remaining[0]),
                                     base + static_cast<uint32_t>(remaining[k]),
                                     base + static_cast<uint32_t>(remaining[k + 1])};
            mesh.indices.insert(mesh.indices.end(), tri, tri + 3);
        }
    }

    if (!fringe) return;
    // The outer ring repeats the positions with the opposite offset and zero alpha. Its vertex k
    // pairs with inner vertex k, which the index arithmetic below depends on.
    const auto outer = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t k = 0; k < n; ++k)
        mesh.vertices.push_back(
            {at(static_cast<int>(k)), miterAt(k) * HALF_FRINGE, Transparent(color), tinted});
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t k1 = (k + 1) % static_cast<uint32_t>(n);
        const uint32_t quad[6] = {base + k, base + k1, outer + k1, base + k, outer + k1, outer + k};
        mesh.indices.insert(mesh.indices.end(), quad, quad + 6);
    }
}

// Passing the same direction for both ends makes the last rim point equal the first, so the full
// turn closes without a seam.
void Tessellator::Disc(Mesh& mesh, Vector2 center, float radius, Color color, float chord, bool tinted) {
    ArcFan(mesh, center, radius, {1, 0}, {1, 0}, TWO_PI, color, chord, tinted);
}

// The directions must be unit length and lie `sweepRadians` apart, because inner steps are
// computed from the sweep while the ends are taken as given. Half a turn at 32 segments per circle
// gives 16 steps: one centre and 17 rim pairs, 35 vertices.
void Tessellator::ArcFan(Mesh& mesh, Vector2 center, float radius, Vector2 startDir, Vector2 endDir,
                         float sweepRadians, Color color, float chord, bool tinted) {
    if (radius <= 0) return;
    const int full = CircleSegments(radius, chord);
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::fabs(sweepRadians) / TWO_PI * static_cast<float>(full))));
    const auto c = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({center, {}, color, tinted});
    const Color clear = Transparent(color);
    const float start = std::atan2(startDir.y, startDir.x);
    for (int k = 0; k <= steps; ++k) {
        // The ends are the neighbours' corners exactly, so no pixel falls between them.
        const Vector2 dir =
            k == 0       ? startDir
            : k == steps ? endDir
                         : Dir(start + sweepRadians * static_cast<float>(k) / static_cast<float>(steps));
        mesh.vertices.push_back({center + dir * radius, dir * -HALF_FRINGE, color, tinted});
        mesh.vertices.push_back({center + dir * radius, dir * HALF_FRINGE, clear, tinted});
    }
    for (uint32_t k = 0; k < static_cast<uint32_t>(steps); ++k) {
        // Rim vertices come in pairs after the centre, opaque then clear. With c = 0 the first
        // step uses a = 1, fa = 2, b = 3, fb = 4: one triangle for the body and two for the
        // fringe.
        const uint32_t a = c + 1 + 2 * k, fa = a + 1, b = a + 2, fb = a + 3;
        const uint32_t tris[9] = {c, a, b, a, b, fb, a, fb, fa};
        mesh.indices.insert(mesh.indices.end(), tris, tris + 9);
    }
}

void Tessellator::Stroke(Mesh& mesh, std::span<const StrokePoint> points, bool closed, float chord,
                         bool tinted) {
    std::vector<StrokePoint>& p = PointScratch();
    p.clear();
    // Each point is compared with the last one kept, so a run of repeats leaves its first point,
    // with that point's width and colour.
    for (const StrokePoint& sp : points)
        if (p.empty() ||
            (sp.position - p.back().position).sqrMagnitude() > DUPLICATE_EPSILON * DUPLICATE_EPSILON)
            p.push_back(sp);
    // A closed path that repeats its start would otherwise get a closing segment of zero length,
    // which has no direction.
    if (closed && p.size() >= 2 &&
        (p.front().position - p.back().position).sqrMagnitude() <= DUPLICATE_EPSILON * DUPLICATE_EPSILON)
        p.pop_back();
    const size_t n = p.size();
    if (n == 0) return;
    if (n == 1) {
        Disc(mesh, p[0].position, p[0].halfWidth, p[0].color, chord, tinted);
        return;
    }
    // Closing two points would draw the same segment twice, so they become an open stroke with
    // caps.
    if (n < 3) closed = false;
    const size_t segments = closed ? n : n - 1;
    std::vector<Vector2>& dirs = DirScratch();
    dirs.resize(segments);
    for (size_t s = 0; s < segments; ++s) dirs[s] = (p[(s + 1) % n].position - p[s].position).normalized();

    // Each point has the corners where the incoming segment ends and the outgoing one starts. Gentle
    // turns share one mitred pair, so neighbouring quads meet on identical vertices; sharp turns
    // keep the segments square and fill the outer gap with an arc ending exactly on their corners.
    std::vector<Corner>& corners = CornerScratch();
    // Slot 2j is for the incoming segment and 2j + 1 for the outgoing one. Contents left from an
    // earlier stroke do no harm, because the loop below writes both slots of every point.
    corners.resize(2 * n);
    auto cornerIn = [&](size_t j) -> Corner& { return corners[2 * j]; };
    auto cornerOut = [&](size_t j) -> Corner& { return corners[2 * j + 1]; };
    for (size_t j = 0; j < n; ++j) {
        const StrokePoint& sp = p[j];
        const bool end = !closed && (j == 0 || j == n - 1);
        // An end of an open stroke touches one segment, which serves as both directions. For a
        // closed stroke the modulo gives point 0 the last segment as its incoming one.
        const Vector2 d0 = dirs[end ? (j == 0 ? 0 : segments - 1) : (j + segments - 1) % segments];
        const Vector2 d1 = dirs[end ? (j == 0 ? 0 : segments - 1) : j % segments];
        const Vector2 n0(-d0.y, d0.x), n1(-d1.y, d1.x);
        // Signed angle from incoming to outgoing direction, positive for a left turn.
        const float turn = end ? 0.0f : std::atan2(Cross(d0, d1), Vector2::Dot(d0, d1));
        if (end) {
            // Exactly the cap's own corners, so cap and body share their vertices.
            const Corner c{sp.position + n0 * sp.halfWidth, sp.position - n0 * sp.halfWidth, n0, -n0};
            cornerIn(j) = c;
            cornerOut(j) = c;
            continue;
        }
        if (std::fabs(turn) <= MITER_TURN) {
            Vector2 m = (n0 + n1).normalized();
            if (m.sqrMagnitude() < 1e-12f) m = n1;
            // Lengthening by the cosine of the half turn keeps the stroke's width through the
            // bend. At the largest mitred turn, 0.5 radians, the cosine is 0.969 and the corner
            // sits 1.03 half-widths out.
            const float len = 1.0f / std::max(0.5f, Vector2::Dot(m, n1));
            const Corner c{sp.position + m * (sp.halfWidth * len), sp.position - m * (sp.halfWidth * len),
                           m * len, -m * len};
            cornerIn(j) = c;
            cornerOut(j) = c;
            continue;
        }
        cornerIn(j) = {sp.position + n0 * sp.halfWidth, sp.position - n0 * sp.halfWidth, n0, -n0};
        cornerOut(j) = {sp.position + n1 * sp.halfWidth, sp.position - n1 * sp.halfWidth, n1, -n1};
        // A left turn opens the gap on the right side, so the arc joins the negated normals. Going
        // from (1, 0) to (0, 1), it runs from (0, -1) to (1, 0), a quarter turn with the same sign
        // as `turn`. Right turns mirror this.
        if (turn > 0) {
            ArcFan(mesh, sp.position, sp.halfWidth, -n0, -n1, turn, sp.color, chord, tinted);
        } else {
            ArcFan(mesh, sp.position, sp.halfWidth, n0, n1, turn, sp.color, chord, tinted);
        }
    }

    // Each segment spans from its start point's outgoing corner to its end point's incoming one
    // and becomes four quads: two body halves and a fringe on either side. Width and colour vary
    // between the two points.
    for (size_t s = 0; s < segments; ++s) {
        const size_t j0 = s, j1 = (s + 1) % n;
        const Corner& a = cornerOut(j0);
        const Corner& b = cornerIn(j1);
        const Color ca = p[j0].color, cb = p[j1].color;
        const MeshVertex al{a.left, a.leftFringe * -HALF_FRINGE, ca, tinted};
        const MeshVertex ar{a.right, a.rightFringe * -HALF_FRINGE, ca, tinted};
        const MeshVertex bl{b.left, b.leftFringe * -HALF_FRINGE, cb, tinted};
        const MeshVertex br{b.right, b.rightFringe * -HALF_FRINGE, cb, tinted};
        // Split along the centre line: the fans of caps and joins have their centre there, and a
        // vertex in the middle of a neighbour's edge would leave pixel cracks.
        const MeshVertex am{p[j0].position, {}, ca, tinted}, bm{p[j1].position, {}, cb, tinted};
        Quad(mesh, al, am, bm, bl);
        Quad(mesh, am, ar, br, bm);
        Quad(mesh, al, bl, {b.left, b.leftFringe * HALF_FRINGE, Transparent(cb), tinted},
             {a.left, a.leftFringe * HALF_FRINGE, Transparent(ca), tinted});
        Quad(mesh, ar, {a.right, a.rightFringe * HALF_FRINGE, Transparent(ca), tinted},
             {b.right, b.rightFringe * HALF_FRINGE, Transparent(cb), tinted}, br);
    }
    if (!closed) {
        // Half a turn from the left normal passes behind the start, and half a turn from the right
        // normal passes ahead of the end, so both caps bulge away from the stroke. A reversed sign
        // would fold them into the body.
        const Vector2 n0(-dirs.front().y, dirs.front().x);
        ArcFan(mesh, p.front().position, p.front().halfWidth, n0, -n0, Mathf::PI, p.front().color, chord,
               tinted);
        const Vector2 n1(-dirs.back().y, dirs.back().x);
        ArcFan(mesh, p.back().position, p.back().halfWidth, -n1, n1, Mathf::PI, p.back().color, chord,
               tinted);
    }
}

}  // namespace engine
