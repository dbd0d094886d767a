// Window creation, logical sizing and presenting.
#include "platform/render/SdlWindowBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/render/Screen.h"

namespace engine {

// Opens the window and its renderer, and answers questions about scale and density. Each failure
// is logged and ends the constructor early with no renderer, so ok() tells whether the window can
// draw. The window has the screen's shape at first; after a resize SDL's logical size scales and
// centres the picture. Teardown releases only what was started.
SdlWindowBackend::SdlWindowBackend(const WindowConfig& config)
    : SdlRendererBackend(config.screenWidth, config.screenHeight) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Errorf("No window: SDL video did not start ({})", SDL_GetError());
        return;
    }
    _videoStarted = true;
    int height = config.windowHeight;
    if (height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        // Nine tenths of the usable desktop, never taller than the screen itself: 1040 usable rows
        // give a height of 936 and, for a 1080 x 1920 screen, a width of 526.
        height = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 ? usable.h * 9 / 10 : 960;
        height = std::min(height, _height);
    }
    const int width = std::max(1, height * _width / _height);
    _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        Log::Errorf("No window: {}", SDL_GetError());
        return;
    }
    SDL_SetWindowMinimumSize(_window, 180, 320);
    // Text textures are drawn scaled to the window; smooth filtering keeps them legible.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (config.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = SDL_CreateRenderer(_window, -1, flags);
    // A machine without acceleration still gets a window; only a second failure gives up.
    if (!r) {
        Log::Warningf("No accelerated renderer ({}); drawing in software", SDL_GetError());
        r = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Errorf("No renderer for the window: {}", SDL_GetError());
        return;
    }
    SDL_RenderSetLogicalSize(r, _width, _height);
    Attach(r);
}

// Detach runs here and not just in the base destructor, because the renderer must go before its
// window, and the window before the video subsystem.
SdlWindowBackend::~SdlWindowBackend() {
    Detach();
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

float SdlWindowBackend::outputScale() const {
    if (!_renderer) return 1.0f;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return 1.0f;
    // The smaller ratio is the one at which the whole screen fits: an output of 540 x 1200 for a
    // 1080 x 1920 screen gives 0.5, not 0.625.
    return std::min(static_cast<float>(w) / static_cast<float>(_width),
                    static_cast<float>(h) / static_cast<float>(_height));
}

// Gives density in screen pixels: a 96 dpi display showing the screen at half size yields 192.
// Without a window the first display is asked, and the default stands in when SDL reports nothing
// usable. The lower bound on the scale stops a tiny window from producing a huge density.
float SdlWindowBackend::dpi() const {
    float ddpi = 0;
    const int display = _window ? SDL_GetWindowDisplayIndex(_window) : 0;
    if (SDL_GetDisplayDPI(std::max(0, display), &ddpi, nullptr, nullptr) != 0 || ddpi <= 0)
        return Screen::DEFAULT_DPI;
    // Screen pixels are smaller than the display's when the window shows the screen reduced.
    return ddpi / std::max(0.05f, outputScale());
}

uint32_t SdlWindowBackend::windowId() const {
    return _window ? SDL_GetWindowID(_window) : 0;
}

// SDL_RenderClear ignores the viewport and so reaches the bars; BeginFrame then fills the screen
// area over it. BeginFrame has already checked the renderer.
void SdlWindowBackend::ClearBorder() {
    SDL_SetRenderDrawColor(_renderer, 18, 18, 22, 255);
    SDL_RenderClear(_renderer);
}

void SdlWindowBackend::Present() {
    SDL_RenderPresent(_renderer);
}

}  // namespace engine
