// Rain that falls for about three seconds of real time once the line is finished: drops are made
// from a template at random intervals, scattered around the rain object.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"

class NewRain : public LineFinishedBehaviour {
public:
    // Real time from the finished line until no new wait for a drop begins.
    static constexpr float RAIN_SECONDS = 3.1f;
    // Longest scaled wait between two drops.
    static constexpr float MAX_DROP_WAIT = 1.0f;

    engine::TemplateRef rainDropPrefaps;
    // Drops start up to this far left or right of the rain object.
    float valueX = 0;
    // Drops start up to this far below or above the rain object.
    float valueY = 0;
    bool canDrop = true;

    void StartRainning();

protected:
    void OnLineFinished() override { StartRainning(); }

private:
    engine::Routine Rain();
    void Drop();
};
