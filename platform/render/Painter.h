// Immediate drawing in screen pixels (origin at the bottom left): meshes through an affine map with
// one-pixel soft fringes, discs, textured quads, optional clipping by half-planes. Consecutive
// untextured draws go to the backend as one batch; buffers are kept between frames.
#pragma once

#include <SDL2/SDL_render.h>

#include <span>
#include <vector>

#include "platform/render/Affine2.h"
#include "platform/render/Mesh.h"

namespace engine {

class RenderBackend;
class TextCache;
struct TextTexture;

// Keeps the side where dot(p - point, normal) >= 0.
struct ClipPlane {
    Vector2 point;
    Vector2 normal;
};

// Nine-slice stretching: along each axis four source stops map to four target stops, so the
// margins of a sprite keep their size and only the middle stretches.
struct SliceMap {
    float sourceX[4] = {0, 0, 0, 0}, targetX[4] = {0, 0, 0, 0};
    float sourceY[4] = {0, 0, 0, 0}, targetY[4] = {0, 0, 0, 0};
    Vector2 Apply(Vector2 p) const;
};

class Painter {
public:
    static constexpr int MAX_CLIP_PLANES = 4;

    void Begin(RenderBackend& backend);
    void End();

    RenderBackend* backend() const { return _backend; }
    TextCache* texts() const;
    int width() const { return _width; }
    int height() const { return _height; }
    float outputScale() const { return _outputScale; }
    // Screen pixels covered by one output pixel: how wide the soft fringe is.
    float fringeWidth() const { return _fringe; }

    // Applies to meshes and discs drawn until cleared (not to textures).
    void SetClip(std::span<const ClipPlane> planes);
    void ClearClip() { _clipCount = 0; }

    void DrawMesh(const Mesh& mesh, const Affine2& toScreen, Color tint, const SliceMap* slice = nullptr);
    void FillCircle(Vector2 center, float radius, Color color);
    // Corners in screen pixels: bottom left, bottom right, top right, top left of the texture.
    void DrawTexture(const TextTexture& texture, const Vector2 corners[4], Color tint);
    void Flush();

    // Draw calls sent to the backend since Begin.
    int batches() const { return _batches; }
    // A mesh reused by callers that build geometry every frame.
    Mesh& scratch() { return _scratch; }

private:
    struct ClipVertex {
        Vector2 position;
        Color color;
    };
    void UseTexture(const TextTexture* texture);
    void PushVertex(Vector2 screen, Color color, float u = 0, float v = 0);
    void ClipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);

    RenderBackend* _backend = nullptr;
    int _width = 0;
    int _height = 0;
    float _outputScale = 1;
    float _fringe = 1;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    const TextTexture* _texture = nullptr;
    std::vector<ClipVertex> _transformed;
    ClipPlane _clip[MAX_CLIP_PLANES];
    int _clipCount = 0;
    int _batches = 0;
    Mesh _scratch;
    Mesh _disc;
};

}  // namespace engine
