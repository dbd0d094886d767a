// Triangles into a 32-bit XRGB surface, exactly and the same on every machine: vertices in fixed
// point (1/16 pixel), pixel centres tested against integer edge functions with one tie rule, so
// triangles that share an edge cover each of its pixels exactly once (no cracks, no double blends).
// Colours are interpolated, textures (ARGB8888) sampled bilinearly and tinted, and everything is
// blended source-over. SDL's own software triangles leave pixel gaps on shared edges.
#pragma once

#include <SDL2/SDL_render.h>

struct SDL_Surface;

namespace engine {

class SoftwareRasterizer {
public:
    static constexpr int SUBPIXEL_BITS = 4;

    // The surface must be 32 bits per pixel without alpha (SDL_PIXELFORMAT_RGB888).
    void SetTarget(SDL_Surface* target) { _target = target; }
    void Fill(Uint8 r, Uint8 g, Uint8 b);
    // `texture`, when given, is ARGB8888.
    void DrawTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       const SDL_Surface* texture);

private:
    void DrawTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                      const SDL_Surface* texture);
    SDL_Surface* _target = nullptr;
};

}  // namespace engine
