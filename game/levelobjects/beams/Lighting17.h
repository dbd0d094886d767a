// Lightning that strikes straight down when the line is finished and kills the character unless
// the drawn line lies across its way.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/LineRenderer.h"

class Lighting17 : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> thunderLine;
    engine::Gradient thunderColor;
    engine::Ref<engine::GameObject> desVfx;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartThunder();

    LineFinishedHandler<Lighting17> _lineFinished;
};
