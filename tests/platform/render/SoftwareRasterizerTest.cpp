// The offscreen rasteriser: triangles sharing edges cover every pixel exactly once, colours are
// interpolated, textures tinted and blending is source-over.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/render/SoftwareRasterizer.h"

using namespace engine;

namespace {

class SoftwareRasterizerTest : public ::testing::Test {
protected:
    static constexpr int SIZE = 64;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_RGB888);
    SoftwareRasterizer raster;
    SoftwareRasterizerTest() { raster.SetTarget(surface); }
    ~SoftwareRasterizerTest() override { SDL_FreeSurface(surface); }
    uint32_t At(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                 y * surface->pitch)[x] &
               0xFFFFFFu;
    }
};

SDL_Vertex V(float x, float y, SDL_Color c = {255, 255, 255, 128}, float u = 0, float v = 0) {
    return {{x, y}, c, {u, v}};
}

// Half-transparent white over black gives 0x80 once, 0xC0 where drawn twice.
TEST_F(SoftwareRasterizerTest, SharedEdgesAreCoveredExactlyOnce) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(0.0f, 1.0f);
    for (int trial = 0; trial < 300; ++trial) {
        raster.Fill(0, 0, 0);
        const float cx = 32 + jitter(rng) * 2, cy = 32 + jitter(rng) * 2;
        const int n = 3 + trial % 10;
        const float radius = 12 + jitter(rng) * 14;
        // Every other polygon is turned by whole quarter turns and snapped, so many shared edges are
        // axis-aligned and lie on pixel boundaries or through pixel centres.
        const bool snapped = trial % 2 == 0;
        std::vector<SDL_Vertex> v;
        auto snap = [&](float f) { return snapped ? std::round(f * 2) / 2 : f; };
        v.push_back(V(snap(cx), snap(cy)));
        const float start = snapped ? 45.0f * static_cast<float>(trial % 8) : jitter(rng) * 360;
        for (int k = 0; k < n; ++k) {
            const float a =
                (start + 360.0f * static_cast<float>(k) / static_cast<float>(n)) * 3.14159265f / 180.0f;
            v.push_back(V(snap(cx + radius * std::cos(a)), snap(cy + radius * std::sin(a))));
        }
        std::vector<int> idx;
        for (int k = 0; k < n; ++k) {
            // Alternate windings: the rule must not depend on how a triangle is listed.
            const int b = 1 + k, c = 1 + (k + 1) % n;
            idx.insert(idx.end(),
                       k % 2 ? std::initializer_list<int>{0, b, c} : std::initializer_list<int>{0, c, b});
        }
        raster.DrawTriangles(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()),
                             nullptr);
        int doubled = 0, holes = 0;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                const uint32_t p = At(x, y);
                if (p == 0xC0C0C0u) ++doubled;
                // A pixel well inside the polygon (its inscribed circle, less a pixel) must be covered.
                const float d = std::hypot(x + 0.5f - v[0].position.x, y + 0.5f - v[0].position.y);
                if (d < radius * std::cos(3.14159265f / static_cast<float>(n)) - 1.5f && p != 0x808080u)
                    ++holes;
            }
        }
        EXPECT_EQ(doubled, 0) << "trial " << trial;
        EXPECT_EQ(holes, 0) << "trial " << trial;
    }
}

TEST_F(SoftwareRasterizerTest, ColoursInterpolateAndBlendSourceOver) {
    raster.Fill(0, 0, 255);
    const SDL_Vertex quad[4] = {V(0, 0, {255, 0, 0, 255}), V(64, 0, {255, 0, 0, 255}),
                                V(64, 64, {255, 0, 0, 0}), V(0, 64, {255, 0, 0, 0})};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    raster.DrawTriangles(quad, 4, idx, 6, nullptr);
    // Pixel centres are sampled: row 0 is half a pixel down the 64-pixel fade, alpha 253.
    EXPECT_EQ(At(10, 0), 0xFD0002u);
    const uint32_t middle = At(10, 32);
    EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), 125, 3);
    EXPECT_NEAR(static_cast<int>(middle & 0xFF), 130, 3);
    EXPECT_EQ(At(10, 63), 0x0200FDu);
}

TEST_F(SoftwareRasterizerTest, TexturesAreSampledAndTinted) {
    SDL_Surface* tex = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(tex->pixels);
    px[0] = 0xFFFFFFFFu;  // opaque white
    px[1] = 0x00FFFFFFu;  // transparent
    raster.Fill(0, 0, 0);
    const SDL_Color tint{255, 128, 0, 255};
    const SDL_Vertex quad[4] = {V(0, 0, tint, 0, 0), V(64, 0, tint, 1, 0), V(64, 64, tint, 1, 1),
                                V(0, 64, tint, 0, 1)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    raster.DrawTriangles(quad, 4, idx, 6, tex);
    EXPECT_EQ(At(2, 10), 0xFF8000u);
    EXPECT_EQ(At(62, 10), 0x000000u);
    SDL_FreeSurface(tex);
}

TEST_F(SoftwareRasterizerTest, TrianglesOffTheTargetAreClipped) {
    raster.Fill(0, 0, 0);
    const SDL_Vertex tri[3] = {V(-1e9f, -1e9f, {255, 255, 255, 255}), V(1e9f, 5, {255, 255, 255, 255}),
                               V(-1e9f, 1e9f, {255, 255, 255, 255})};
    const int idx[3] = {0, 1, 2};
    raster.DrawTriangles(tri, 3, idx, 3, nullptr);
    EXPECT_EQ(At(0, 32), 0xFFFFFFu);
    const int bad[3] = {0, 1, 7};
    raster.DrawTriangles(tri, 3, bad, 3, nullptr);
}

}  // namespace
