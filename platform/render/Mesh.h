// Triangles ready to draw: positions in the mesh's own units, each with an optional fringe offset
// that the painter applies in screen pixels after transforming (so every edge fades over one
// pixel at any zoom: solid vertices move half a pixel in, transparent ones half a pixel out), a
// colour, and whether the drawing tint applies to the colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct MeshVertex {
    Vector2 position;
    // Zero for interior vertices; else an offset in screen pixels along a direction in mesh units
    // (length 0.5 on straight edges, longer at corners).
    Vector2 fringe;
    Color color;
    // False keeps the colour as authored and lets only the tint's alpha through (outlines).
    bool tinted = true;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    // Axis-aligned box of the positions (fringes excluded).
    Rect Bounds() const {
        if (vertices.empty()) return {};
        float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
        for (const MeshVertex& v : vertices) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine
