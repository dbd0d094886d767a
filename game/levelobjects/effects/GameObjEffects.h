// Decorative life for any scene object: a pulsing scale, a drift to a random nearby point and back,
// or a swing about the vertical axis. Runs while the object is enabled; physics is never touched.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class GameObjEffects : public engine::Behaviour {
public:
    bool scaleFx = false;
    engine::Vector2 scaleValue;
    float timeToScale = 0.25f;

    bool positionFx = false;
    float xValue = 0.5f;
    float yValue = 0.5f;
    float timeMoving = 1.0f;
    engine::Vector3 originPos;

    bool rotateFx = false;
    float timeRotate = 1.0f;
    float rotateValue = 25.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts the first chosen effect, in the order scale, position, rotation.
    void Init();
    void VisualScaleFx();
    void VisualPositionFx();
    void VisualRotateFx();

private:
    void StopEffects();
};
