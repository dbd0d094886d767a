#include "tools/levelcheck/Strokes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace levelcheck {

namespace {

using engine::Mathf::Deg2Rad;

// Arcs are drawn as chords of about this length (the finger moves 0.05 units a frame between them).
constexpr float SHAPE_STEP = 0.25f;
constexpr float STRAY_LENGTH = 1.0f;

Stroke Make(std::string label, std::vector<Vector2> corners) {
    return {std::move(label), std::move(corners)};
}

std::string Fmt(const char* format, double a, double b = 0, double c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

Vector2 Rotated(Vector2 v, float deg) {
    const float c = std::cos(deg * Deg2Rad), s = std::sin(deg * Deg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

float PolylineLength(const std::vector<Vector2>& points) {
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += Vector2::Distance(points[i - 1], points[i]);
    return length;
}

std::vector<Vector2> Arc(Vector2 centre, float radius, float fromDeg, float toDeg) {
    const float sweep = std::fabs(toDeg - fromDeg) * Deg2Rad * radius;
    const int parts = std::max(2, static_cast<int>(std::ceil(sweep / SHAPE_STEP)));
    std::vector<Vector2> out;
    for (int k = 0; k <= parts; ++k) {
        const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(k) / parts) * Deg2Rad;
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

namespace {

// The generic answers' sizes: the gap between the shape and the character, tight and wide.
struct Size {
    const char* name;
    float gap;
};
constexpr Size DOMES[] = {{"dome", 0.7f}, {"wide dome", 1.5f}};
constexpr Size BOXES[] = {{"box", 0.35f}, {"wide box", 1.0f}};
// For a roof the gap is the height over the head; it reaches ROOF_REACH + gap to each side.
constexpr Size ROOFS[] = {{"roof", 0.5f}, {"wide roof", 1.3f}};
constexpr float ROOF_REACH = 0.6f;

// A fitted shape keeps this far from a no-draw area; its wide variant goes this much farther.
constexpr float FIT_MARGIN = 0.25f;
constexpr float FIT_WIDE = 0.75f;
// How far a fitted roof reaches past the areas it covers.
constexpr float FIT_ROOF_REACH = 0.35f;
// Growing past one area can run into another; after this many rounds the shape stays as it is.
constexpr int FIT_ROUNDS = 4;
// The part of the screen a player can draw on.
constexpr float STAGE_HALF_WIDTH = 5.3f;
constexpr float STAGE_TOP = 8.3f;
// Where a shape's end looks for the surface under it: from this far above the character's feet,
// down to this far below them.
constexpr float SURFACE_SEARCH_ABOVE = 1.0f;
constexpr float SURFACE_SEARCH_BELOW = 4.0f;
constexpr float SURFACE_TOLERANCE = 0.05f;

enum class Shape { Dome, Box, Roof };

std::vector<Vector2> DomePoints(const Figure& f, float radius) {
    return Arc({f.centre.x, f.bottom()}, radius, 180, 0);
}

std::vector<Vector2> BoxPoints(float left, float right, float foot, float roof) {
    return {{left, foot}, {left, roof}, {right, roof}, {right, foot}};
}

std::vector<Vector2> RoofPoints(float x, float y, float half) {
    return {{x - half, y}, {x + half, y}};
}

// Where the generic answers go: the region the widest of them covers.
Area ShelterRegion(const Figure& f) {
    const float reach = 2 * f.radius + DOMES[1].gap;
    return {{f.centre.x - reach, f.bottom()}, {f.centre.x + reach, f.bottom() + reach}};
}

// Lets the end of the stroke at `front` (else its back) stand on the surface under it: a leg down
// to a lower surface, or the stroke cut where it enters a higher one.
void StandEnd(std::vector<Vector2>& points, bool front, const Stage& stage, float foot) {
    if (!stage.surfaceBelow || points.size() < 2) return;
    if (!front) std::reverse(points.begin(), points.end());
    const Vector2 end = points.front();
    const std::optional<float> surface = stage.surfaceBelow({end.x, foot + SURFACE_SEARCH_ABOVE});
    if (surface && *surface<end.y - SURFACE_TOLERANCE&& * surface> foot - SURFACE_SEARCH_BELOW) {
        points.insert(points.begin(), Vector2{end.x, *surface});
    } else if (surface && *surface > end.y + SURFACE_TOLERANCE) {
        while (points.size() > 2 && points[1].y < *surface) points.erase(points.begin());
        const Vector2 a = points[0], b = points[1];
        if (b.y > a.y && b.y >= *surface) points[0] = Vector2::Lerp(a, b, (*surface - a.y) / (b.y - a.y));
    }
    if (!front) std::reverse(points.begin(), points.end());
}

std::vector<Vector2> FitShape(Shape shape, float gap, bool wide, const Figure& f,
                              const std::vector<Area>& clear, const Stage& stage) {
    const Vector2 c = f.centre;
    const float r = f.radius, foot = f.bottom(), top = f.top();
    const float extra = FIT_MARGIN + (wide ? FIT_WIDE : 0.0f);
    std::vector<Vector2> points;
    switch (shape) {
        case Shape::Dome: {
            // Large enough to hold every area above the feet; an area reaching lower must stay
            // clear of the legs as well, which the same corner test gives.
            float radius = 2 * r + gap;
            for (const Area& a : clear)
                for (float x : {a.min.x, a.max.x})
                    for (float y : {std::max(a.min.y, foot), std::max(a.max.y, foot)})
                        radius = std::max(radius, Vector2::Distance({c.x, foot}, {x, y}) + extra);
            points = DomePoints(f, radius);
            break;
        }
        case Shape::Box: {
            float left = c.x - r - gap, right = c.x + r + gap, roof = top + gap;
            for (const Area& a : clear) {
                if (a.min.x < c.x) left = std::min(left, a.min.x - extra);
                if (a.max.x > c.x) right = std::max(right, a.max.x + extra);
                roof = std::max(roof, a.max.y + extra);
            }
            points = BoxPoints(left, right, foot, roof);
            break;
        }
        case Shape::Roof: {
            float y = top + gap, half = r + ROOF_REACH + gap;
            for (const Area& a : clear) {
                y = std::max(y, a.max.y + extra);
                half = std::max(half, std::max(c.x - a.min.x, a.max.x - c.x) + FIT_ROOF_REACH + extra);
            }
            return RoofPoints(c.x, std::min(y, STAGE_TOP), half);
        }
    }
    StandEnd(points, true, stage, foot);
    StandEnd(points, false, stage, foot);
    for (Vector2& p : points) {
        p.x = std::clamp(p.x, -STAGE_HALF_WIDTH, STAGE_HALF_WIDTH);
        p.y = std::min(p.y, STAGE_TOP);
    }
    return points;
}

// The shape fitted around the areas in the way, grown again past any area it then crosses.
std::vector<Vector2> Fit(Shape shape, float gap, bool wide, const Figure& f, std::vector<Area> clear,
                         const Stage& stage) {
    std::vector<Vector2> points;
    for (int round = 0; round < FIT_ROUNDS; ++round) {
        points = FitShape(shape, gap, wide, f, clear, stage);
        bool grew = false;
        for (const Area& a : stage.noDraw) {
            bool known = false;
            for (const Area& k : clear)
                known = known || (k.min.x == a.min.x && k.min.y == a.min.y && k.max.x == a.max.x &&
                                  k.max.y == a.max.y);
            if (!known && Crosses(points, {a})) {
                clear.push_back(a);
                grew = true;
            }
        }
        if (!grew) break;
    }
    return points;
}

std::vector<Area> AreasInTheWay(const Figure& f, const Stage& stage) {
    const Area region = ShelterRegion(f);
    std::vector<Area> out;
    for (const Area& a : stage.noDraw)
        if (a.Overlaps(region)) out.push_back(a);
    return out;
}

}  // namespace

std::vector<Stroke> GenericAnswers(const Figure& f) {
    const Vector2 c = f.centre;
    const float r = f.radius, foot = f.bottom();
    std::vector<Stroke> out;
    // Domes stand on the character's feet level, over its head.
    for (const Size s : DOMES) out.push_back({s.name, DomePoints(f, 2 * r + s.gap)});
    for (const Size s : BOXES)
        out.push_back(Make(s.name, BoxPoints(c.x - r - s.gap, c.x + r + s.gap, foot, f.top() + s.gap)));
    for (const Size s : ROOFS)
        out.push_back(Make(s.name, RoofPoints(c.x, f.top() + s.gap, r + ROOF_REACH + s.gap)));
    return out;
}

std::vector<Stroke> FittedAnswers(const Figure& f, const Stage& stage) {
    const std::vector<Area> inTheWay = AreasInTheWay(f, stage);
    if (inTheWay.empty()) return {};
    std::vector<Stroke> out;
    const struct {
        Shape shape;
        const Size* sizes;
    } shapes[] = {{Shape::Dome, DOMES}, {Shape::Box, BOXES}, {Shape::Roof, ROOFS}};
    for (const auto& s : shapes)
        for (int wide = 0; wide < 2; ++wide)
            out.push_back({std::string("fitted ") + s.sizes[wide].name,
                           Fit(s.shape, s.sizes[wide].gap, wide == 1, f, inTheWay, stage)});
    return out;
}

std::vector<Stroke> RestingAnswers(const Figure& f, const Stage& stage) {
    const std::vector<Area> inTheWay = AreasInTheWay(f, stage);
    return {{"resting dome", Fit(Shape::Dome, DOMES[0].gap, false, f, inTheWay, stage)},
            {"resting roof", Fit(Shape::Roof, ROOFS[0].gap, false, f, inTheWay, stage)}};
}

bool Crosses(const std::vector<Vector2>& points, const std::vector<Area>& areas, float step) {
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i], b = i + 1 < points.size() ? points[i + 1] : points[i];
        const int parts = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(a, b) / step)));
        for (int k = 0; k <= parts; ++k) {
            const Vector2 p = Vector2::Lerp(a, b, static_cast<float>(k) / parts);
            for (const Area& area : areas)
                if (area.Contains(p)) return true;
        }
    }
    return false;
}

std::vector<Stroke> StrayLines(const Figure& f, float minDistance) {
    // Every unit across the top, below the level screen's buttons, and halfway down both sides.
    std::vector<std::pair<std::string, Vector2>> places;
    for (int x = -4; x <= 4; ++x)
        places.push_back({Fmt("stray top x=%.0f", x), {static_cast<float>(x), 7.0f}});
    places.push_back({"stray left", {-4.0f, 2.5f}});
    places.push_back({"stray right", {4.0f, 2.5f}});
    std::vector<Stroke> out;
    const Vector2 half{STRAY_LENGTH / 2, 0};
    for (const auto& [label, m] : places)
        if (Vector2::Distance(m, f.centre) >= minDistance) out.push_back(Make(label, {m - half, m + half}));
    return out;
}

std::vector<Stroke> SearchCandidates(const Figure& f) {
    const Vector2 c = f.centre;
    const float r = f.radius, foot = f.bottom(), top = f.top();
    std::vector<Stroke> out;
    for (float gap = 0.3f; gap <= 2.75f; gap += 0.35f) {
        const float radius = 2 * r + gap;
        out.push_back({Fmt("dome r=%.2f", radius), Arc({c.x, foot}, radius, 180, 0)});
        out.push_back({Fmt("left shield r=%.2f", radius), Arc({c.x, foot}, radius, 180, 60)});
        out.push_back({Fmt("right shield r=%.2f", radius), Arc({c.x, foot}, radius, 120, 0)});
    }
    for (float half : {0.8f, 1.3f, 1.9f, 2.6f})
        for (float height : {0.35f, 0.8f, 1.4f, 2.2f, 3.2f})
            for (float tilt : {-25.0f, 0.0f, 25.0f}) {
                const Vector2 mid{c.x, top + height}, d = Rotated({half, 0}, tilt);
                out.push_back(
                    Make(Fmt("roof w=%.1f h=%.2f tilt=%.0f", 2 * half, height, tilt), {mid - d, mid + d}));
            }
    for (float side : {-1.0f, 1.0f})
        for (float gap : {0.25f, 0.7f, 1.4f})
            for (float height : {1.2f, 2.2f, 3.4f}) {
                const float x = c.x + side * (r + gap);
                out.push_back(Make(
                    Fmt(side < 0 ? "left wall gap=%.2f h=%.1f" : "right wall gap=%.2f h=%.1f", gap, height),
                    {{x, foot}, {x, foot + height}}));
            }
    for (float side : {-1.0f, 1.0f})
        for (float gap : {0.3f, 0.8f})
            for (float over : {0.4f, 1.1f}) {
                const float x = c.x + side * (r + gap), y = top + over, far = c.x - side * (r + gap + 0.4f);
                out.push_back(Make(
                    Fmt(side < 0 ? "left corner gap=%.1f h=%.1f" : "right corner gap=%.1f h=%.1f", gap, over),
                    {{x, foot}, {x, y}, {far, y}}));
            }
    for (float gap : {0.2f, 0.5f, 1.0f, 1.6f}) {
        const float left = c.x - r - gap, right = c.x + r + gap, roof = top + gap;
        out.push_back(
            Make(Fmt("box gap=%.1f", gap), {{left, foot}, {left, roof}, {right, roof}, {right, foot}}));
    }
    for (float side : {-1.0f, 1.0f})
        for (float angle : {30.0f, 50.0f, 70.0f})
            for (float length : {2.0f, 3.5f}) {
                // A lean-to: from the ground beside the character up over it.
                const Vector2 base{c.x + side * (r + 0.9f), foot};
                const Vector2 dir{-side * std::cos(angle * Deg2Rad), std::sin(angle * Deg2Rad)};
                out.push_back(
                    Make(Fmt(side < 0 ? "left lean-to %.0f deg len=%.1f" : "right lean-to %.0f deg len=%.1f",
                             angle, length),
                         {base, base + dir * length}));
            }
    return out;
}

std::vector<Stroke> SearchCandidatesAt(Vector2 at) {
    static const Vector2 OFFSETS[] = {{0, 0}, {-0.6f, 0}, {0.6f, 0}, {0, -0.6f}, {0, 0.6f}};
    std::vector<Stroke> out;
    for (const Vector2 offset : OFFSETS)
        for (float length : {1.0f, 2.0f, 3.5f})
            for (float angle = 0; angle < 180; angle += 15) {
                const Vector2 m = at + offset, d = Rotated({length / 2, 0}, angle);
                out.push_back(
                    Make(Fmt("bar at %.1f,%.1f len=%.1f", m.x, m.y, length) + Fmt(" angle=%.0f", angle),
                         {m - d, m + d}));
            }
    return out;
}

std::string PointsText(const std::vector<Vector2>& points) {
    std::string text;
    char word[48];
    for (const Vector2& p : points) {
        std::snprintf(word, sizeof word, "%s%.2f,%.2f", text.empty() ? "" : " ", p.x, p.y);
        text += word;
    }
    return text;
}

}  // namespace levelcheck
