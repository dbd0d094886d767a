// The primary pointer from the SDL window: the left mouse button, or the first finger on a touch
// screen. Positions are turned into screen pixels with the origin at the bottom left.
#pragma once

#include <array>

#include "platform/input/PointerSource.h"
#include "platform/input/PointerTracker.h"

namespace engine {

class SdlPointerSource : public PointerSource {
public:
    static constexpr int MAX_FINGERS = 10;

    SdlPointerSource() = default;
    SdlPointerSource(int screenWidth, int screenHeight) { SetScreenSize(screenWidth, screenHeight); }

    // The size of the render area in pixels (the logical size when the renderer has one). Mouse
    // events arrive in these pixels; finger events arrive as fractions of the area.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return _width; }
    int screenHeight() const { return _height; }

    void HandleEvent(const SDL_Event& event) override;
    void Sample(PointerState& state, float unscaledDt) override;

private:
    Vector2 FromMouse(int x, int y) const;
    Vector2 FromFinger(float x, float y) const;
    void FingerDown(const SDL_TouchFingerEvent& finger);
    void FingerUp(const SDL_TouchFingerEvent& finger);
    void LoseAll();

    PointerTracker _tracker;
    int _width = 0;
    int _height = 0;
    bool _mouseDown = false;
    bool _hasPrimaryFinger = false;
    SDL_FingerID _primaryFinger = 0;
    std::array<SDL_FingerID, MAX_FINGERS> _fingers{};
    int _fingerCount = 0;
};

}  // namespace engine
