// A hand that reaches to the left when the line is finished and kills the character unless the
// drawn line lies across its way.
#pragma once

#include "game/levelobjects/beams/BeamHazard.h"

class Hand45 : public BeamHazard {
public:
    engine::Ref<engine::LineRenderer> tongueLine;
    engine::Gradient tongueColor;

protected:
    void OnLineFinished() override { StartTongue(); }

private:
    void StartTongue();
};
