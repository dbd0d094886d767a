// Drawing, pixel read-back and screenshots through an SDL_Renderer.
#include "platform/render/SdlRendererBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/ColorBytes.h"

namespace engine {

// Sends triangle batches to an SDL_Renderer and reads the result back for screenshots and single
// pixels. A derived backend creates the renderer and hands it over with Attach; until then
// BeginFrame returns false and drawing does nothing. A frame runs from BeginFrame through
// DrawTriangles to EndFrame, which saves a requested capture before it presents. Sizes are raised
// to at least one pixel, so scales can be divided by them.
SdlRendererBackend::SdlRendererBackend(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)) {}

// The derived part is already gone here, so a backend whose renderer depends on its own window or
// surface must call Detach in its own destructor. A second Detach finds nothing to do.
SdlRendererBackend::~SdlRendererBackend() {
    Detach();
}

void SdlRendererBackend::Attach(SDL_Renderer* renderer) {
    _renderer = renderer;
    if (!_renderer) return;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _texts = std::make_unique<TextCache>(_renderer,
                                         Engine::Exists() ? Engine::Current().AssetsDir() : std::string());
}

void SdlRendererBackend::Detach() {
    // The cache goes first because its textures belong to the renderer, and SDL destroys them
    // along with it.
    _texts.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
}

bool SdlRendererBackend::BeginFrame(Color background) {
    if (!_renderer) return false;
    ClearBorder();
    // Without blending the background replaces the last frame outright. A filled rectangle is used
    // because SDL_RenderClear would also paint over the border just cleared.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, ColorToByte(background.r), ColorToByte(background.g),
                           ColorToByte(background.b), 255);
    const SDL_Rect all{0, 0, _width, _height};
    SDL_RenderFillRect(_renderer, &all);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlRendererBackend::DrawTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                       int indexCount, const TextTexture* texture) {
    if (!_renderer || vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* t = texture ? texture->texture : nullptr;
    // The counter rises only on failure, and only the first failure is logged, so a lasting error
    // does not flood the log each frame.
    if (SDL_RenderGeometry(_renderer, t, vertices, vertexCount, indices, indexCount) != 0 &&
        _drawErrors++ == 0)
        Log::Errorf("Drawing failed: {}", SDL_GetError());
}

void SdlRendererBackend::EndFrame() {
    if (!_renderer) return;
    if (!_capturePath.empty()) {
        // The request is taken out before saving, so it yields one attempt even if that fails. A
        // moved-from string has no promised content, hence the clear.
        std::string path = std::move(_capturePath);
        _capturePath.clear();
        if (SaveScreenshot(path)) Log::Infof("Screenshot written to {}", path);
    }
    Present();
    if (_texts) _texts->EndFrame();
}

bool SdlRendererBackend::SaveScreenshot(const std::string& path) {
    if (!_renderer) return RenderBackend::SaveScreenshot(path);
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(_renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        Log::Errorf("Screenshot '{}' not written: {}", path, SDL_GetError());
        return false;
    }
    // Reading without a rectangle returns the viewport (the letterboxed screen) in output pixels;
    // the buffer has the whole output's size so it is large enough whatever the rounding.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(_renderer, &sx, &sy);
    SDL_Rect viewport;
    SDL_RenderGetViewport(_renderer, &viewport);
    // The viewport is in logical units and the scale turns it into output pixels: 1080 at a scale
    // of 0.5 gives 540. The clamp keeps the copied area inside the buffer.
    const int vw = std::clamp(static_cast<int>(static_cast<float>(viewport.w) * sx), 1, ow);
    const int vh = std::clamp(static_cast<int>(static_cast<float>(viewport.h) * sy), 1, oh);
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 24, SDL_PIXELFORMAT_RGB24);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, vw, vh, 24, SDL_PIXELFORMAT_RGB24);
    // From here each step runs only if the previous one worked, and both surfaces are freed below
    // whichever step failed.
    bool ok = all && shot &&
              SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGB24, all->pixels, all->pitch) == 0;
    if (ok) {
        const SDL_Rect src{0, 0, vw, vh};
        ok = SDL_BlitSurface(all, &src, shot, nullptr) == 0 && IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) Log::Errorf("Screenshot '{}' not written: {}", path, SDL_GetError());
    if (all) SDL_FreeSurface(all);
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

// Coordinates are output pixels, which are screen pixels for the offscreen target.
Color SdlRendererBackend::ReadPixel(int x, int y) {
    if (!_renderer || x < 0 || y < 0 || x >= _width || y >= _height) return Color::clear();
    // SDL counts rows from the top: with a height of 1920, y = 0 reads row 1919.
    const SDL_Rect r{x, _height - 1 - y, 1, 1};
    Uint32 pixel = 0;
    if (SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return Color::clear();
    // ARGB8888 is a packed 32-bit value, so the shifts hold on either byte order.
    return {static_cast<float>((pixel >> 16) & 0xFF) / 255.0f,
            static_cast<float>((pixel >> 8) & 0xFF) / 255.0f, static_cast<float>(pixel & 0xFF) / 255.0f,
            static_cast<float>((pixel >> 24) & 0xFF) / 255.0f};
}

}  // namespace engine
