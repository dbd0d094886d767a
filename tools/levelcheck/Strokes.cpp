#include "tools/levelcheck/Strokes.h"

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

std::vector<Stroke> GenericAnswers(const Figure& f) {
    const Vector2 c = f.centre;
    const float r = f.radius, foot = f.bottom();
    struct Size {
        const char* name;
        float gap;
    };
    std::vector<Stroke> out;
    // Domes stand on the character's feet level, over its head.
    for (const Size s : {Size{"dome", 0.7f}, Size{"wide dome", 1.5f}})
        out.push_back({s.name, Arc({c.x, foot}, 2 * r + s.gap, 180, 0)});
    for (const Size s : {Size{"box", 0.35f}, Size{"wide box", 1.0f}}) {
        const float left = c.x - r - s.gap, right = c.x + r + s.gap, roof = f.top() + s.gap;
        out.push_back(Make(s.name, {{left, foot}, {left, roof}, {right, roof}, {right, foot}}));
    }
    // Roofs: the gap is the height over the head; they reach a little farther than that to each side.
    for (const Size s : {Size{"roof", 0.5f}, Size{"wide roof", 1.3f}}) {
        const float y = f.top() + s.gap, half = r + 0.6f + s.gap;
        out.push_back(Make(s.name, {{c.x - half, y}, {c.x + half, y}}));
    }
    return out;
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
