// The cannon-shot sound alone, once, when the line is finished.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"

class GunSoundOneShot : public LineFinishedBehaviour {
public:
    void StartSound();

protected:
    void OnLineFinished() override { StartSound(); }
};
