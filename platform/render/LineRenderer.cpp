// Line positions and their stroke, rebuilt in screen pixels each frame into reused buffers.
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/Tessellator.h"

namespace engine {

namespace {

struct Sample {
    Vector2 screen;
    float length = 0;  // world units from the first position
};

struct Scratch {
    std::vector<Sample> samples;
    std::vector<Tessellator::StrokePoint> stroke;
};
Scratch& Buffers() {
    static Scratch s;
    return s;
}

// The part of segment a-b, as fractions u0..u1 of it, that lies on the screen widened by `half`
// pixels (Liang-Barsky); false when none does.
bool VisiblePart(Vector2 a, Vector2 b, float half, const Painter& painter, float& u0, float& u1) {
    const float w = static_cast<float>(painter.width()), h = static_cast<float>(painter.height());
    const Vector2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x + half, w + half - a.x, a.y + half, h + half - a.y};
    u0 = 0;
    u1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const float r = q[i] / p[i];
        if (p[i] < 0) {
            u0 = std::max(u0, r);
        } else {
            u1 = std::min(u1, r);
        }
    }
    return u0 <= u1;
}

}  // namespace

void LineRenderer::SetPositionCount(int count) {
    _positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Errorf("LineRenderer on '{}': position index {} is outside 0..{}", name(), index,
                    positionCount() - 1);
        return;
    }
    _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Errorf("LineRenderer on '{}': position index {} is outside 0..{}", name(), index,
                    positionCount() - 1);
        return {};
    }
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    _positions.assign(positions.begin(), positions.end());
}

void LineRenderer::SetColors(Color start, Color end) {
    Gradient g;
    g.colorKeys = {{0.0f, start}, {1.0f, end}};
    g.alphaKeys = {{0.0f, start.a}, {1.0f, end.a}};
    colorGradient = std::move(g);
}

void LineRenderer::Draw(RenderContext& context) {
    const size_t n = _positions.size();
    if (n < 2) return;
    const Color tint = MaterialTint();
    if (tint.a <= 0) return;
    Scratch& buf = Buffers();
    buf.samples.clear();
    const Transform* t = transform();
    Vector2 prevWorld;
    float length = 0;
    const size_t count = loop && n > 2 ? n + 1 : n;
    for (size_t i = 0; i < count; ++i) {
        const Vector3 p = _positions[i % n];
        const Vector2 world = useWorldSpace ? Vector2(p) : Vector2(t->TransformPoint(p));
        if (i > 0) length += Vector2::Distance(world, prevWorld);
        prevWorld = world;
        buf.samples.push_back({context.worldToScreen.Apply(world), length});
    }
    const float total = length;
    const float ppu = context.pixelsPerUnit;
    const float minHalf = 0.5f * context.painter.fringeWidth();
    auto pointAt = [&](Vector2 screen, float along) {
        const float u = total > 0 ? along / total : 0.0f;
        float half = 0.5f * Mathf::LerpUnclamped(startWidth, endWidth, u) * widthMultiplier * ppu;
        Color c = colorGradient.Evaluate(u) * tint;
        // Thinner than a pixel: draw a pixel, fainter, rather than let it flicker.
        if (half < minHalf) {
            c.a *= std::max(0.0f, half) / minHalf;
            half = minHalf;
        }
        return Tessellator::StrokePoint{screen, half, c};
    };
    const float chord = 3.0f * context.painter.fringeWidth();
    Mesh& mesh = context.painter.scratch();
    mesh.Clear();
    buf.stroke.clear();
    if (dashLength <= 0 || total <= 0) {
        const bool closed = count > n;
        // A loop's last sample repeats the first; the stroke is closed instead, so the seam gets a
        // join like every other corner.
        const size_t used = closed ? n : buf.samples.size();
        for (size_t i = 0; i < used; ++i)
            buf.stroke.push_back(pointAt(buf.samples[i].screen, buf.samples[i].length));
        Tessellator::Stroke(mesh, buf.stroke, closed, chord);
    } else {
        // Dashes follow the world length, so a guide looks the same at any zoom; a dash that runs
        // over a corner keeps its round join.
        const float period = dashLength + std::max(0.0f, gapLength);
        const float maxHalf =
            0.5f * std::max(startWidth, endWidth) * std::fabs(widthMultiplier) * ppu + minHalf;
        // Several float steps at the line's length, so boundaries resolve however long it is.
        const float eps = std::max(period * 1e-4f, total * 1e-6f);
        for (size_t i = 0; i + 1 < buf.samples.size(); ++i) {
            const Sample& a = buf.samples[i];
            const Sample& b = buf.samples[i + 1];
            const float segment = b.length - a.length;
            if (segment <= 0) continue;
            // Only the part on screen is walked, so a guide running far off screen costs nothing.
            float u0 = 0, u1 = 1;
            const bool visible = VisiblePart(a.screen, b.screen, maxHalf, context.painter, u0, u1);
            const float from = a.length + segment * u0, until = a.length + segment * u1;
            if (!visible || from > a.length + eps) {
                if (!buf.stroke.empty()) {
                    Tessellator::Stroke(mesh, buf.stroke, false, chord);
                    buf.stroke.clear();
                }
                if (!visible) continue;
            }
            auto at = [&](float along) {
                return a.screen + (b.screen - a.screen) * ((along - a.length) / segment);
            };
            float pos = from;
            // Steps by dash index so rounding at a boundary cannot stall the walk; the guard bounds
            // it even if it did (two turns per dash, plus slack).
            const float end = std::min(b.length, until);
            int guard = 2 * static_cast<int>((end - pos) / period) + 8;
            while (pos < end - eps && guard-- > 0) {
                const float k = std::floor((pos + eps) / period);
                const float dashStart = k * period, dashEnd = dashStart + dashLength,
                            next = dashStart + period;
                if (pos < dashEnd - eps) {
                    const float start = std::max(pos, dashStart);
                    const float stop = std::min(dashEnd, end);
                    if (buf.stroke.empty()) buf.stroke.push_back(pointAt(at(start), start));
                    buf.stroke.push_back(pointAt(at(stop), stop));
                    if (dashEnd <= end + eps) {
                        Tessellator::Stroke(mesh, buf.stroke, false, chord);
                        buf.stroke.clear();
                    }
                    pos = stop;
                } else {
                    if (!buf.stroke.empty()) {
                        Tessellator::Stroke(mesh, buf.stroke, false, chord);
                        buf.stroke.clear();
                    }
                    pos = std::min(next, end);
                }
            }
            if (end < b.length - eps && !buf.stroke.empty()) {
                Tessellator::Stroke(mesh, buf.stroke, false, chord);
                buf.stroke.clear();
            }
        }
        if (!buf.stroke.empty()) Tessellator::Stroke(mesh, buf.stroke, false, chord);
    }
    context.painter.DrawMesh(mesh, Affine2::Identity(), Color::white());
}

}  // namespace engine
