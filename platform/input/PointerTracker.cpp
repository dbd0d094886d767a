// Accumulation of pointer changes between frames.
#include "platform/input/PointerTracker.h"

namespace engine {

void PointerTracker::Press(Vector2 position) {
    _position = position;
    if (_held) return;
    _held = true;
    _pressed = true;
}

void PointerTracker::Move(Vector2 position) {
    _position = position;
}

void PointerTracker::Release(Vector2 position) {
    _position = position;
    Release();
}

void PointerTracker::Release() {
    if (!_held) return;
    _held = false;
    // _pressed stays set, so a tap within one frame reports both flags.
    _released = true;
}

void PointerTracker::TakeFrame(PointerState& out) {
    out.position = _position;
    out.held = _held;
    out.pressedThisFrame = _pressed;
    out.releasedThisFrame = _released;
    out.touchCount = _touchCount;
    // Only these two flags belong to a single frame; position, held state and touch count carry
    // over, so a resting finger still reads as down.
    _pressed = false;
    _released = false;
}

}  // namespace engine
