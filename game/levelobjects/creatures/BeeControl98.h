// A swarm of bees held in place until the line is finished, then let loose as falling bodies; the
// bees themselves carry the danger marker, so reaching the character ends the level.
#pragma once

#include <vector>

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class BeeControl98 : public LineFinishedBehaviour {
public:
    std::vector<engine::Ref<engine::Rigidbody2D>> bees;

    void StartVisualBee();

protected:
    void OnLineFinished() override { StartVisualBee(); }
};
