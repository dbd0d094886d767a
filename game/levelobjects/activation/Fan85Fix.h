// A fan whose air stream effect starts when the line is finished.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/ParticleSystem.h"

class Fan85Fix : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> fanFx;

    void Start() override;
    void OnDestroy() override;

    void StartFanFx();

private:
    LineFinishedHandler<Fan85Fix> _lineFinished;
};
