// Half-space triangle rasterisation with an exact tie rule.
#include "platform/render/SoftwareRasterizer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Draws triangles on the CPU, blending them pixel by pixel into a surface. Corners are rounded to
// fixed point so that coverage is decided in exact integers, while colours and texture coordinates
// are interpolated in float. DrawTriangles filters the index list, DrawTriangle walks the bounding
// box with three edge functions, and Sample reads the texture. Blending uses what is already in
// the target, so the order of triangles matters. Target and texture are accessed directly as
// 32-bit pixels with red, green and blue in the ARGB8888 positions.
struct Fixed {
    int64_t x, y;
};

// Equal float positions give equal integers, so triangles that share two corners agree exactly on
// their common edge.
Fixed ToFixed(SDL_FPoint p) {
    const float s = static_cast<float>(1 << SoftwareRasterizer::SUBPIXEL_BITS);
    // Far outside any surface; keeps the edge products well inside 64 bits.
    const float limit = 1.0e6f;
    return {static_cast<int64_t>(std::lround(std::clamp(p.x, -limit, limit) * s)),
            static_cast<int64_t>(std::lround(std::clamp(p.y, -limit, limit) * s))};
}

// Pixels exactly on an edge belong to the triangle for which the edge runs this way; the
// neighbour on the other side runs it the opposite way and so leaves them out.
bool OwnsTies(int64_t dx, int64_t dy) {
    // With positive winding and y pointing down, these are the right-hand edges and the flat top
    // ones. If two triangles meet along an upright edge through a pixel centre, the left one draws
    // that pixel and the right one leaves it, so a translucent shape shows no double-blended seam.
    return dy > 0 || (dy == 0 && dx > 0);
}

// Blends the four texels around the point. Texel centres lie at halves, hence the 0.5: for a width
// of 4, u = 0.5 gives fx = 1.5, an even mix of texels 1 and 2. Results are 0 to 255, lowest byte
// first.
void Sample(const SDL_Surface* tex, float u, float v, float out[4]) {
    const int w = tex->w, h = tex->h;
    const float fx = u * static_cast<float>(w) - 0.5f, fy = v * static_cast<float>(h) - 0.5f;
    // floor and not a plain cast, which would round -0.5 to 0 and leave a negative weight; x0
    // becomes -1 and the clamp in texel repeats the border.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const auto* base = static_cast<const uint8_t*>(tex->pixels);
    auto texel = [&](int x, int y, int channel) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const uint32_t p =
            reinterpret_cast<const uint32_t*>(base + static_cast<ptrdiff_t>(y) * tex->pitch)[x];
        return static_cast<float>((p >> (8 * channel)) & 0xFF);
    };
    for (int c = 0; c < 4; ++c) {
        const float top = texel(x0, y0, c) * (1 - tx) + texel(x0 + 1, y0, c) * tx;
        const float bottom = texel(x0, y0 + 1, c) * (1 - tx) + texel(x0 + 1, y0 + 1, c) * tx;
        out[c] = top * (1 - ty) + bottom * ty;
    }
}

}  // namespace

void SoftwareRasterizer::Fill(Uint8 r, Uint8 g, Uint8 b) {
    if (_target) SDL_FillRect(_target, nullptr, SDL_MapRGB(_target->format, r, g, b));
}

void SoftwareRasterizer::DrawTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                       int indexCount, const SDL_Surface* texture) {
    if (!_target || !vertices) return;
    // One or two leftover indices at the end are ignored, and a triangle with an index out of
    // range is skipped while the rest are drawn.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        DrawTriangle(vertices[a], vertices[b], vertices[c], texture);
    }
}

void SoftwareRasterizer::DrawTriangle(const SDL_Vertex& va, const SDL_Vertex& vb, const SDL_Vertex& vc,
                                      const SDL_Surface* texture) {
    const SDL_Vertex* v[3] = {&va, &vb, &vc};
    Fixed p[3] = {ToFixed(va.position), ToFixed(vb.position), ToFixed(vc.position)};
    // Twice the signed area, in squared subpixel units. Zero means the corners lie on one line:
    // nothing to cover, and invArea would divide by zero.
    int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (area == 0) return;
    // Both windings are drawn. Swapping two corners makes the edge values positive inside; the
    // vertices are swapped too, so colours and texture coordinates stay with their corners.
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }
    const int64_t one = int64_t{1} << SUBPIXEL_BITS, half = one / 2;
    const int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    const int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    // The shift rounds down for negative values as well, and the limits keep every pixel written
    // inside the target.
    const int x0 = static_cast<int>(std::max<int64_t>(0, minX >> SUBPIXEL_BITS));
    const int x1 = static_cast<int>(std::min<int64_t>(_target->w - 1, maxX >> SUBPIXEL_BITS));
    const int y0 = static_cast<int>(std::max<int64_t>(0, minY >> SUBPIXEL_BITS));
    const int y1 = static_cast<int>(std::min<int64_t>(_target->h - 1, maxY >> SUBPIXEL_BITS));
    if (x0 > x1 || y0 > y1) return;

    // Edge k runs between the two vertices other than k; it is positive towards vertex k.
    int64_t dx[3], dy[3], bias[3], rowStart[3];
    // Pixels are tested at their centres, half a pixel in from the corner.
    const int64_t cx = static_cast<int64_t>(x0) * one + half, cy = static_cast<int64_t>(y0) * one + half;
    for (int k = 0; k < 3; ++k) {
        const Fixed& a = p[(k + 1) % 3];
        const Fixed& b = p[(k + 2) % 3];
        dx[k] = b.x - a.x;
        dy[k] = b.y - a.y;
        // Edge values are integers, so a bias of -1 turns the test "at least 0" into "greater than
        // 0" for edges that do not own their ties.
        bias[k] = OwnsTies(dx[k], dy[k]) ? 0 : -1;
        rowStart[k] = dx[k] * (cy - a.y) - dy[k] * (cx - a.x);
    }

    float colour[3][4];
    for (int k = 0; k < 3; ++k) {
        colour[k][0] = v[k]->color.r;
        colour[k][1] = v[k]->color.g;
        colour[k][2] = v[k]->color.b;
        colour[k][3] = v[k]->color.a;
    }
    // Equal corner colours need no weights, which saves work and keeps the colour free of
    // rounding.
    const bool uniform = !texture && SDL_memcmp(&v[0]->color, &v[1]->color, sizeof(SDL_Color)) == 0 &&
                         SDL_memcmp(&v[1]->color, &v[2]->color, sizeof(SDL_Color)) == 0;
    const float invArea = 1.0f / static_cast<float>(area);
    auto* pixels = static_cast<uint8_t*>(_target->pixels);

    for (int y = y0; y <= y1; ++y) {
        int64_t e[3] = {rowStart[0], rowStart[1], rowStart[2]};
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * _target->pitch);
        for (int x = x0; x <= x1; ++x) {
            if (e[0] + bias[0] >= 0 && e[1] + bias[1] >= 0 && e[2] + bias[2] >= 0) {
                float c[4];
                if (uniform) {
                    for (int i = 0; i < 4; ++i) c[i] = colour[0][i];
                } else {
                    // The edge values without bias add up to the area, so dividing by it gives the
                    // corner weights: at corner 0, e[0] equals the area and l0 is 1. Taking l2 as
                    // the remainder keeps the sum at one.
                    const float l0 = static_cast<float>(e[0]) * invArea,
                                l1 = static_cast<float>(e[1]) * invArea;
                    const float l2 = 1.0f - l0 - l1;
                    for (int i = 0; i < 4; ++i)
                        c[i] = colour[0][i] * l0 + colour[1][i] * l1 + colour[2][i] * l2;
                    if (texture) {
                        const float u =
                            v[0]->tex_coord.x * l0 + v[1]->tex_coord.x * l1 + v[2]->tex_coord.x * l2;
                        const float w =
                            v[0]->tex_coord.y * l0 + v[1]->tex_coord.y * l1 + v[2]->tex_coord.y * l2;
                        float t[4];  // b, g, r, a of ARGB8888
                        Sample(texture, u, w, t);
                        // The texture multiplies the vertex colour. The indices cross because t
                        // starts with blue and c with red.
                        c[0] *= t[2] / 255.0f;
                        c[1] *= t[1] / 255.0f;
                        c[2] *= t[0] / 255.0f;
                        c[3] *= t[3] / 255.0f;
                    }
                }
                const float a = std::clamp(c[3], 0.0f, 255.0f) / 255.0f;
                // Fully transparent pixels leave the target as it is.
                if (a > 0) {
                    const uint32_t d = row[x];
                    const float dr = static_cast<float>((d >> 16) & 0xFF),
                                dg = static_cast<float>((d >> 8) & 0xFF), db = static_cast<float>(d & 0xFF);
                    const auto mix = [a](float s, float dst) {
                        return static_cast<uint32_t>(
                            std::lround(std::clamp(s * a + dst * (1 - a), 0.0f, 255.0f)));
                    };
                    // Ordinary alpha blending: 200 over 100 at half alpha gives 150. The top byte
                    // is written as zero, so the target keeps no alpha.
                    row[x] = (mix(c[0], dr) << 16) | (mix(c[1], dg) << 8) | mix(c[2], db);
                }
            }
            // One pixel to the right changes an edge value by -dy times a pixel, and one row down
            // by dx times a pixel, so the products are computed only once. The step must also run
            // for pixels outside the triangle.
            for (int k = 0; k < 3; ++k) e[k] -= dy[k] * one;
        }
        for (int k = 0; k < 3; ++k) rowStart[k] += dx[k] * one;
    }
}

}  // namespace engine
