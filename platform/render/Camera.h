// The orthographic view of the world: it shows 2 x orthographicSize world units vertically,
// centred on its object's position (and turned with it), across the whole screen. Screen points
// are pixels with the origin at the bottom left. A shake offsets what is drawn (device vibration
// on the desktop) but never the conversions game code makes.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Affine2.h"

namespace engine {

class Camera : public Behaviour {
public:
    ~Camera() override;

    float orthographicSize = 5.0f;
    Color backgroundColor = Color::Hex(0xF6F1E7);

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras() { return s_cameras; }
    // Shakes the main camera, if there is one.
    static void ShakeMain(float seconds, float magnitude);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;

    // z of the result is the camera's z plus the point's z, as in the engines this mirrors; only
    // x and y matter in 2D.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // World to screen pixels; with the shake for drawing, without for conversions.
    Affine2 WorldToScreenMatrix(bool withShake = false) const;

    // Jitters the view for `seconds`, up to `magnitude` world units, fading out; a stronger or
    // longer shake replaces a weaker one.
    void AddShake(float seconds, float magnitude);
    Vector2 shakeOffset() const { return _shakeOffset; }
    bool isShaking() const { return _shakeRemaining > 0; }

    void OnEnable() override;
    void OnDisable() override;
    // Shakes advance in real time, so a paused game still shakes.
    void LateUpdate() override;

private:
    static inline std::vector<Camera*> s_cameras;
    float _shakeRemaining = 0;
    float _shakeDuration = 0;
    float _shakeMagnitude = 0;
    uint32_t _shakeSeed = 0x9E3779B9u;
    Vector2 _shakeOffset;
};

}  // namespace engine
