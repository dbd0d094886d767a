// Batching, transforming and clipping triangles on their way to the backend.
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ColorBytes.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Tessellator.h"

namespace engine {

namespace {

// Collects triangles in screen pixels and hands them to the backend in batches. DrawMesh
// transforms vertices, widens their fringes and tints them, then queues them whole or sends each
// triangle through ClipTriangle; FillCircle goes the same way, while DrawTexture queues its quad
// directly. Both paths share one vertex and index buffer, which Flush sends when the texture
// changes or the frame ends. Drawing belongs between Begin and End, as there is no backend outside
// them.
float MapAxis(const float* src, const float* dst, float v) {
    if (v <= src[1]) {
        const float span = src[1] - src[0];
        return span > 0 ? dst[0] + (v - src[0]) / span * (dst[1] - dst[0]) : dst[0] + (v - src[0]);
    }
    if (v >= src[2]) {
        const float span = src[3] - src[2];
        // With a margin of zero width, points past the edge keep their distance from it unscaled.
        return span > 0 ? dst[2] + (v - src[2]) / span * (dst[3] - dst[2]) : dst[3] + (v - src[3]);
    }
    // Source stops 0, 10, 90, 100 and target stops 0, 10, 190, 200 send 50 to 10 + 40 / 80 * 180 =
    // 100.
    const float span = src[2] - src[1];
    return span > 0 ? dst[1] + (v - src[1]) / span * (dst[2] - dst[1]) : dst[1];
}

// The distance is scaled by the normal's length. Callers use its sign and ratios of two distances,
// so normals need not be unit length.
float Side(const ClipPlane& p, Vector2 v) {
    return Vector2::Dot(v - p.point, p.normal);
}

}  // namespace

Vector2 SliceMap::Apply(Vector2 p) const {
    return {MapAxis(sourceX, targetX, p.x), MapAxis(sourceY, targetY, p.y)};
}

void Painter::Begin(RenderBackend& backend) {
    _backend = &backend;
    _width = backend.width();
    _height = backend.height();
    // The floor keeps the division below finite; a scale of 2 gives a fringe of 0.5 screen pixels.
    _outputScale = std::max(0.05f, backend.outputScale());
    _fringe = 1.0f / _outputScale;
    _vertices.clear();
    _indices.clear();
    _texture = nullptr;
    _clipCount = 0;
    _batches = 0;
}

void Painter::End() {
    // Must come before the backend is cleared, or the last batch would be dropped.
    Flush();
    _backend = nullptr;
}

TextCache* Painter::texts() const {
    return _backend ? _backend->texts() : nullptr;
}

// Planes past MAX_CLIP_PLANES are ignored. No flush is needed, because clipping happens as
// triangles are queued and those already queued keep their shape.
void Painter::SetClip(std::span<const ClipPlane> planes) {
    _clipCount = static_cast<int>(std::min<size_t>(planes.size(), MAX_CLIP_PLANES));
    for (int i = 0; i < _clipCount; ++i) _clip[i] = planes[static_cast<size_t>(i)];
}

void Painter::Flush() {
    if (_backend && !_indices.empty()) {
        _backend->DrawTriangles(_vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                                static_cast<int>(_indices.size()), _texture);
        ++_batches;
    }
    _vertices.clear();
    _indices.clear();
}

void Painter::UseTexture(const TextTexture* texture) {
    if (texture == _texture) return;
    // A batch carries one texture, so what is queued must leave with the old one. The pointer is
    // kept until then, so a texture has to outlive its batch.
    Flush();
    _texture = texture;
}

void Painter::PushVertex(Vector2 screen, Color color, float u, float v) {
    SDL_Vertex out;
    // Screen y grows upwards and SDL's grows downwards.
    out.position = {screen.x, static_cast<float>(_height) - screen.y};
    out.color = {ColorToByte(color.r), ColorToByte(color.g), ColorToByte(color.b), ColorToByte(color.a)};
    out.tex_coord = {u, v};
    _vertices.push_back(out);
}

void Painter::DrawMesh(const Mesh& mesh, const Affine2& toScreen, Color tint, const SliceMap* slice) {
    if (!_backend || mesh.Empty() || tint.a <= 0.0f) return;
    UseTexture(nullptr);
    _transformed.clear();
    for (const MeshVertex& v : mesh.vertices) {
        Vector2 s = toScreen.Apply(slice ? slice->Apply(v.position) : v.position);
        if (v.fringe.x != 0.0f || v.fringe.y != 0.0f) {
            const Vector2 n = toScreen.ApplyNormal(v.fringe);
            const float len = n.magnitude();
            // The transform supplies only the direction; the length comes from the authored
            // fringe, so zoom doesn't change it. A length of 0.5 at output scale 2 moves the
            // vertex 0.25 screen pixels, half an output pixel.
            if (len > 1e-12f) s += n * (v.fringe.magnitude() / len * _fringe);
        }
        Color c = v.color;
        if (v.tinted) {
            c = c * tint;
        } else {
            c.a *= tint.a;
        }
        _transformed.push_back({s, c});
    }
    if (_clipCount == 0) {
        // Mesh indices start at 0, so they are shifted past the vertices already in the batch.
        const int base = static_cast<int>(_vertices.size());
        for (const ClipVertex& v : _transformed) PushVertex(v.position, v.color);
        for (uint32_t i : mesh.indices) _indices.push_back(base + static_cast<int>(i));
        return;
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        ClipTriangle(_transformed[mesh.indices[i]], _transformed[mesh.indices[i + 1]],
                     _transformed[mesh.indices[i + 2]]);
}

void Painter::ClipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
    bool allInside = true;
    for (int p = 0; p < _clipCount; ++p) {
        const float da = Side(_clip[p], a.position), db = Side(_clip[p], b.position),
                    dc = Side(_clip[p], c.position);
        // Wholly behind one plane means nothing is left. Being outside several planes in part is
        // not enough to reject here; the cutting below settles that.
        if (da < 0 && db < 0 && dc < 0) return;
        allInside = allInside && da >= 0 && db >= 0 && dc >= 0;
    }
    if (allInside) {
        const int base = static_cast<int>(_vertices.size());
        PushVertex(a.position, a.color);
        PushVertex(b.position, b.color);
        PushVertex(c.position, c.color);
        _indices.insert(_indices.end(), {base, base + 1, base + 2});
        return;
    }
    // Cutting a convex polygon by a plane adds at most one vertex, so three plus one per plane is
    // enough room.
    ClipVertex polyA[3 + MAX_CLIP_PLANES], polyB[3 + MAX_CLIP_PLANES];
    ClipVertex* in = polyA;
    ClipVertex* out = polyB;
    int count = 3;
    in[0] = a;
    in[1] = b;
    in[2] = c;
    for (int p = 0; p < _clipCount && count > 0; ++p) {
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& s = in[i];
            const ClipVertex& e = in[(i + 1) % count];
            const float ds = Side(_clip[p], s.position), de = Side(_clip[p], e.position);
            if (ds >= 0) out[n++] = s;
            if ((ds >= 0) != (de >= 0)) {
                // The signs differ, so the divisor can't be zero. Distances 3 and -1 give t =
                // 0.75.
                const float t = ds / (ds - de);
                out[n++] = {s.position + (e.position - s.position) * t, Color::Lerp(s.color, e.color, t)};
            }
        }
        // Each plane cuts the previous plane's result, which therefore ends up in `in`.
        std::swap(in, out);
        count = n;
    }
    if (count < 3) return;
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < count; ++i) PushVertex(in[i].position, in[i].color);
    // The polygon is convex, so a fan from its first vertex covers it: five vertices make three
    // triangles.
    for (int i = 1; i + 1 < count; ++i) _indices.insert(_indices.end(), {base, base + i, base + i + 1});
}

void Painter::FillCircle(Vector2 center, float radius, Color color) {
    if (radius <= 0 || color.a <= 0) return;
    _disc.Clear();
    Tessellator::Disc(_disc, center, radius, color, 3.0f * _fringe);
    // Centre and radius are already in screen pixels and the colour is in the mesh, so the map and
    // tint change nothing.
    DrawMesh(_disc, Affine2::Identity(), Color::white());
}

void Painter::DrawTexture(const TextTexture& texture, const Vector2 corners[4], Color tint) {
    if (!_backend || tint.a <= 0.0f) return;
    UseTexture(&texture);
    const int base = static_cast<int>(_vertices.size());
    // Texture v runs downwards, so the bottom corners take v = 1.
    PushVertex(corners[0], tint, 0, 1);
    PushVertex(corners[1], tint, 1, 1);
    PushVertex(corners[2], tint, 1, 0);
    PushVertex(corners[3], tint, 0, 0);
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace engine
