// The pointer as game code reads it, in the shape of the familiar engine facade. Only the primary
// pointer exists: button 0 is the left mouse button or the first finger; other buttons read as up.
// Values are those sampled at the start of the current frame by the InputModule.
#pragma once

#include "platform/input/PointerState.h"

namespace engine {

class Input {
public:
    Input() = delete;

    static bool GetMouseButtonDown(int button) { return button == 0 && s_state.pressedThisFrame; }
    static bool GetMouseButtonUp(int button) { return button == 0 && s_state.releasedThisFrame; }
    static bool GetMouseButton(int button) { return button == 0 && s_state.held; }
    // Screen pixels, origin at the bottom left, z = 0.
    static Vector3 mousePosition() { return {s_state.position.x, s_state.position.y, 0}; }
    static int touchCount() { return s_state.touchCount; }
    static const PointerState& pointer() { return s_state; }

private:
    friend class InputModule;
    static inline PointerState s_state;
};

}  // namespace engine
