// Lightning in a configurable direction, striking when the line is finished; it may push what it
// meets and kills the character unless the drawn line lies across its way.
#pragma once

#include "game/levelobjects/beams/BeamHazard.h"

class IW2_LightingDeath : public BeamHazard {
public:
    engine::Ref<engine::LineRenderer> thunderLine;
    engine::Gradient thunderColor;
    engine::Vector2 dir;
    bool canForce = false;
    float forceSpeed = 0;

protected:
    void OnLineFinished() override { StartThunder(); }

private:
    void StartThunder();
};
