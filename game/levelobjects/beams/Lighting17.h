// Lightning that strikes straight down when the line is finished and kills the character unless
// the drawn line lies across its way.
#pragma once

#include "game/levelobjects/beams/BeamHazard.h"

class Lighting17 : public BeamHazard {
public:
    engine::Ref<engine::LineRenderer> thunderLine;
    engine::Gradient thunderColor;

protected:
    void OnLineFinished() override { StartThunder(); }

private:
    void StartThunder();
};
