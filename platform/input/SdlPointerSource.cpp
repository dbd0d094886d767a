// SDL mouse and touch events mapped to the one primary pointer.
#include "platform/input/SdlPointerSource.h"

#include <algorithm>

namespace engine {

// Reduces SDL's mouse and finger events to a single press, move and release stream, fed to a
// tracker that hands it over once per Sample. The left button and the first finger compete for the
// pointer: whichever presses first holds it, and the other is ignored until it lets go. All held
// fingers are still counted, so the touch count can exceed one. Positions are flipped here from
// SDL's top-left origin to a bottom-left one, using the size set below.
void SdlPointerSource::SetScreenSize(int width, int height) {
    _width = std::max(0, width);
    _height = std::max(0, height);
}

// At a height of 1920, a mouse y of 1900 near the bottom edge becomes 20.
Vector2 SdlPointerSource::FromMouse(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(_height - y)};
}

// On a 1080 by 1920 area, a finger at (0.5, 0.25) lands on (540, 1440).
Vector2 SdlPointerSource::FromFinger(float x, float y) const {
    return {x * static_cast<float>(_width), (1.0f - y) * static_cast<float>(_height)};
}

void SdlPointerSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // Touches also arrive as synthetic mouse events; the finger events already carry them.
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT || _hasPrimaryFinger) return;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                _mouseDown = true;
                _tracker.Press(FromMouse(b.x, b.y));
            } else if (_mouseDown) {
                // A release counts only after a press accepted above, so a stray button-up reaches
                // no one.
                _mouseDown = false;
                _tracker.Release(FromMouse(b.x, b.y));
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || _hasPrimaryFinger) return;
            _tracker.Move(FromMouse(event.motion.x, event.motion.y));
            return;
        case SDL_FINGERDOWN:
            FingerDown(event.tfinger);
            return;
        case SDL_FINGERMOTION:
            if (_hasPrimaryFinger && event.tfinger.fingerId == _primaryFinger)
                _tracker.Move(FromFinger(event.tfinger.x, event.tfinger.y));
            return;
        case SDL_FINGERUP:
            FingerUp(event.tfinger);
            return;
        case SDL_WINDOWEVENT:
            // The matching button-up may never arrive once another window has the focus.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LoseAll();
            return;
        default:
            return;
    }
}

void SdlPointerSource::FingerDown(const SDL_TouchFingerEvent& finger) {
    bool known = std::find(_fingers.begin(), _fingers.begin() + _fingerCount, finger.fingerId) !=
                 _fingers.begin() + _fingerCount;
    // A finger beyond MAX_FINGERS is not stored, so the count never indexes past the array.
    if (!known && _fingerCount < MAX_FINGERS) _fingers[static_cast<size_t>(_fingerCount++)] = finger.fingerId;
    _tracker.SetTouchCount(_fingerCount);
    // Further fingers, and a finger while the mouse button is held, do not steal the pointer.
    if (_hasPrimaryFinger || _mouseDown) return;
    _hasPrimaryFinger = true;
    _primaryFinger = finger.fingerId;
    _tracker.Press(FromFinger(finger.x, finger.y));
}

void SdlPointerSource::FingerUp(const SDL_TouchFingerEvent& finger) {
    auto end = _fingers.begin() + _fingerCount;
    auto it = std::find(_fingers.begin(), end, finger.fingerId);
    // The last id fills the gap, as order carries no meaning; an id that was never stored leaves
    // the count alone.
    if (it != end) {
        *it = _fingers[static_cast<size_t>(_fingerCount - 1)];
        --_fingerCount;
    }
    _tracker.SetTouchCount(_fingerCount);
    if (!_hasPrimaryFinger || finger.fingerId != _primaryFinger) return;
    // Fingers still held are not promoted; the pointer stays free until the next press.
    _hasPrimaryFinger = false;
    _tracker.Release(FromFinger(finger.x, finger.y));
}

void SdlPointerSource::LoseAll() {
    _mouseDown = false;
    _hasPrimaryFinger = false;
    _fingerCount = 0;
    _tracker.SetTouchCount(0);
    _tracker.Release();
}

void SdlPointerSource::Sample(PointerState& state, float /*unscaledDt*/) {
    _tracker.TakeFrame(state);
}

}  // namespace engine
