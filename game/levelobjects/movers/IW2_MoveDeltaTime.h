// An object that starts half a second after the line is finished and is driven along x or y.
#pragma once

#include "game/levelobjects/movers/DelayedFrameDrive.h"

class IW2_MoveDeltaTime : public DelayedFrameDrive {
public:
    bool isMoveX = false;

    void Update() override;
};
