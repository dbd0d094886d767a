// Lightning in a configurable direction, striking when the line is finished; it may push what it
// meets and kills the character unless the drawn line lies across its way.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/LineRenderer.h"

class IW2_LightingDeath : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> thunderLine;
    engine::Gradient thunderColor;
    engine::Ref<engine::GameObject> desVfx;
    engine::Vector2 dir;
    bool canForce = false;
    float forceSpeed = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartThunder();

    LineFinishedHandler<IW2_LightingDeath> _lineFinished;
};
