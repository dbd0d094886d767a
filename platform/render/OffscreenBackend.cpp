// The in-memory target: a surface, the rasteriser that draws into it and its text cache.
#include "platform/render/OffscreenBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/ColorBytes.h"

namespace engine {

// Draws frames into a 32-bit surface in memory, which the rasteriser writes and the screenshot and
// pixel calls read back. A frame is BeginFrame, the DrawTriangles calls, then EndFrame, which
// closes the frame for the text cache. If the surface can't be made, the cache stays null as well,
// BeginFrame returns false and ReadPixel gives a clear colour.
OffscreenBackend::OffscreenBackend(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGB888);
    if (!_surface) {
        Log::Errorf("Offscreen target {}x{} could not be made: {}", _width, _height, SDL_GetError());
        return;
    }
    _rasterizer.SetTarget(_surface);
    _texts = std::make_unique<TextCache>(nullptr,
                                         Engine::Exists() ? Engine::Current().AssetsDir() : std::string());
}

OffscreenBackend::~OffscreenBackend() {
    // Reset by hand because members are destroyed after this body, when the surface would already
    // be freed.
    _texts.reset();
    if (_surface) SDL_FreeSurface(_surface);
}

bool OffscreenBackend::BeginFrame(Color background) {
    if (!_surface) return false;
    _rasterizer.Fill(ColorToByte(background.r), ColorToByte(background.g), ColorToByte(background.b));
    return true;
}

void OffscreenBackend::DrawTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                     int indexCount, const TextTexture* texture) {
    // Passing on a null surface would turn a textured batch into an untextured one, so it is
    // dropped instead.
    if (texture && !texture->surface) return;
    _rasterizer.DrawTriangles(vertices, vertexCount, indices, indexCount,
                              texture ? texture->surface : nullptr);
}

void OffscreenBackend::EndFrame() {
    if (_texts) _texts->EndFrame();
}

bool OffscreenBackend::SaveScreenshot(const std::string& path) {
    if (!_surface) return RenderBackend::SaveScreenshot(path);
    if (IMG_SavePNG(_surface, path.c_str()) != 0) {
        Log::Errorf("Screenshot '{}' not written: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

Color OffscreenBackend::ReadPixel(int x, int y) {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return Color::clear();
    // y counts from the bottom but rows are stored from the top: at height 1920, y = 0 reads row
    // 1919. The pitch is in bytes, hence the step through uint8_t.
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(_surface->pixels) +
                                          static_cast<ptrdiff_t>(_height - 1 - y) * _surface->pitch);
    const uint32_t p = row[x];
    return {static_cast<float>((p >> 16) & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
            static_cast<float>(p & 0xFF) / 255.0f, 1.0f};
}

}  // namespace engine
