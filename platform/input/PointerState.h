// What the primary pointer did during one frame, as the input module hands it to game code.
#pragma once

#include "platform/engine/Math.h"

namespace engine {

struct PointerState {
    // Screen pixels, origin at the bottom left; the last known position (also while hovering).
    Vector2 position;
    // Down at the moment the frame was sampled.
    bool held = false;
    // Went down / came up at least once since the previous frame; both can be true for a tap that
    // began and ended between two frames.
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    // Fingers on the screen when the frame was sampled (0 for a mouse).
    int touchCount = 0;
};

}  // namespace engine
