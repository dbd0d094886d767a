// A tongue that shoots to the right when the line is finished, pushing what it meets and killing
// the character unless the drawn line lies across its way.
#pragma once

#include "game/levelobjects/beams/BeamHazard.h"

class Tongue66 : public BeamHazard {
public:
    engine::Ref<engine::LineRenderer> tongueLine;
    engine::Gradient tongueColor;

protected:
    void OnLineFinished() override { StartTongue(); }

private:
    void StartTongue();
};
