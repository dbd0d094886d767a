// Collects pointer changes between two frames so that a press and a release that both happen
// before the next frame still show up as pressed-this-frame and released-this-frame.
#pragma once

#include "platform/input/PointerState.h"

namespace engine {

class PointerTracker {
public:
    // A press while already down only moves the pointer.
    void Press(Vector2 position);
    void Move(Vector2 position);
    // A release while up changes nothing.
    void Release(Vector2 position);
    void Release();
    void SetTouchCount(int count) { _touchCount = count; }

    bool held() const { return _held; }
    Vector2 position() const { return _position; }

    // Hands over what happened since the last call and starts collecting the next frame.
    void TakeFrame(PointerState& out);

private:
    Vector2 _position;
    bool _held = false;
    bool _pressed = false;
    bool _released = false;
    int _touchCount = 0;
};

}  // namespace engine
