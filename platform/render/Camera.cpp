// Camera selection, screen and world conversions, and the view shake.
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Screen.h"

namespace engine {

// Ties go to the camera enabled earliest: OnEnable appends and OnDisable erases, so a camera
// switched off and on again moves behind the others.
Camera* Camera::main() {
    for (Camera* c : s_cameras)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return s_cameras.empty() ? nullptr : s_cameras.front();
}

void Camera::ShakeMain(float seconds, float magnitude) {
    if (Camera* c = main()) c->AddShake(seconds, magnitude);
}

Camera::~Camera() {
    // Erasing here as well keeps a dangling pointer out of the list if no OnDisable came first;
    // when one did, this finds nothing.
    std::erase(s_cameras, this);
}

void Camera::OnEnable() {
    if (std::find(s_cameras.begin(), s_cameras.end(), this) == s_cameras.end()) s_cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(s_cameras, this);
    // A camera enabled again must not resume an old shake. The magnitude may stay, since with no
    // time remaining AddShake counts the current strength as 0 and any new shake replaces it.
    _shakeRemaining = 0;
    _shakeOffset = {};
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return Screen::aspect();
}

float Camera::pixelsPerUnit() const {
    // The floor keeps the division finite at size 0, and a negative size acts as its absolute
    // value. At size 5 on a 1080 pixel high screen this gives 540 / 5 = 108.
    const float size = std::max(1e-4f, std::fabs(orthographicSize));
    return static_cast<float>(Screen::height()) * 0.5f / size;
}

Affine2 Camera::WorldToScreenMatrix(bool withShake) const {
    const Transform* t = transform();
    Vector2 eye = t->position();
    if (withShake) eye += _shakeOffset;
    const float ppu = pixelsPerUnit();
    const Vector2 half(static_cast<float>(Screen::width()) * 0.5f,
                       static_cast<float>(Screen::height()) * 0.5f);
    // Read from the right: the eye moves to the origin, the camera's turn is undone, units become
    // pixels, and the origin lands mid-screen. With 108 pixels per unit on 1920 x 1080, an
    // unrotated eye at (2, 0) puts world (3, 0) at (1068, 540).
    return Affine2::Translation(half) * Affine2::Scale({ppu, ppu}) * Affine2::Rotation(-t->eulerAngles().z) *
           Affine2::Translation(-eye);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 w = WorldToScreenMatrix().Inverse().Apply({screen.x, screen.y});
    return {w.x, w.y, transform()->position().z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 s = WorldToScreenMatrix().Apply({world.x, world.y});
    return {s.x, s.y, world.z - transform()->position().z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint({viewport.x * static_cast<float>(Screen::width()),
                               viewport.y * static_cast<float>(Screen::height()), viewport.z});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 s = WorldToScreenPoint(world);
    return {s.x / static_cast<float>(Screen::width()), s.y / static_cast<float>(Screen::height()), s.z};
}

void Camera::AddShake(float seconds, float magnitude) {
    if (seconds <= 0 || magnitude <= 0) return;
    // The strength left after fading, not the starting one: magnitude 0.4 with 0.25 of 0.5 seconds
    // left counts as 0.2, so a new 0.3 takes over and a new 0.1 does not.
    const float current = _shakeDuration > 0 ? _shakeMagnitude * _shakeRemaining / _shakeDuration : 0;
    if (magnitude >= current) _shakeMagnitude = magnitude;
    if (seconds >= _shakeRemaining) {
        _shakeRemaining = seconds;
        _shakeDuration = seconds;
    }
}

void Camera::LateUpdate() {
    if (_shakeRemaining <= 0) {
        _shakeOffset = {};
        return;
    }
    // Time is taken off before the strength is computed, so the frame that uses up the shake
    // already has a zero offset.
    _shakeRemaining = std::max(0.0f, _shakeRemaining - Time::unscaledDeltaTime());
    const float strength = _shakeDuration > 0 ? _shakeMagnitude * _shakeRemaining / _shakeDuration : 0;
    // A fixed pseudo-random walk: the same run shakes the same way.
    auto next = [this] {
        // Xorshift would stay at zero forever from a zero state, but never reaches zero from the
        // non-zero starting seed. The low 24 bits fit a float exactly and are mapped to -1..1.
        _shakeSeed ^= _shakeSeed << 13;
        _shakeSeed ^= _shakeSeed >> 17;
        _shakeSeed ^= _shakeSeed << 5;
        return static_cast<float>(_shakeSeed & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
    };
    const float x = next(), y = next();
    _shakeOffset = {x * strength, y * strength};
}

}  // namespace engine
