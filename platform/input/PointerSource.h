// Where the primary pointer comes from: the SDL window's mouse and touch events, or a scripted
// timeline. The input module samples exactly one source at the start of every frame.
#pragma once

#include <SDL.h>

#include "platform/input/PointerState.h"

namespace engine {

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Window events from the app's event loop; sources that do not read the window ignore them.
    virtual void HandleEvent(const SDL_Event& /*event*/) {}
    // Fills the state of the frame that starts now; `unscaledDt` is that frame's length.
    virtual void Sample(PointerState& state, float unscaledDt) = 0;
};

}  // namespace engine
