// A tongue that shoots to the right when the line is finished, pushing what it meets and killing
// the character unless the drawn line lies across its way.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/LineRenderer.h"

class Tongue66 : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> tongueLine;
    engine::Gradient tongueColor;
    engine::Ref<engine::GameObject> desVfx;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartTongue();

    LineFinishedHandler<Tongue66> _lineFinished;
};
