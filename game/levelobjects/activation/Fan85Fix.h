// A fan whose air stream effect starts when the line is finished.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/render/ParticleSystem.h"

class Fan85Fix : public LineFinishedBehaviour {
public:
    engine::Ref<engine::ParticleSystem> fanFx;

    void StartFanFx();

protected:
    void OnLineFinished() override { StartFanFx(); }
};
