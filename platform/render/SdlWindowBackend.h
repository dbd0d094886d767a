// The game in a desktop window: portrait, sized to fit the desktop, resizable. The renderer keeps
// a logical size equal to the game screen, so drawing and pointer events use screen pixels
// whatever the window's size; the bars around a differently shaped window stay dark.
#pragma once

#include <cstdint>
#include <string>

#include "platform/render/SdlRendererBackend.h"

struct SDL_Window;

namespace engine {

struct WindowConfig {
    std::string title = "Inkward";
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool vsync = true;
    // 0: as tall as the desktop comfortably allows.
    int windowHeight = 0;
};

class SdlWindowBackend : public SdlRendererBackend {
public:
    explicit SdlWindowBackend(const WindowConfig& config = {});
    ~SdlWindowBackend() override;

    float outputScale() const override;
    float dpi() const override;
    SDL_Window* window() const { return _window; }
    uint32_t windowId() const;

private:
    void Present() override;
    void ClearBorder() override;

    SDL_Window* _window = nullptr;
    bool _videoStarted = false;
};

}  // namespace engine
