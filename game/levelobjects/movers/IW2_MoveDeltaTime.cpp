// The axis is read every frame, so an editor event may switch it while moving.
#include "game/levelobjects/movers/IW2_MoveDeltaTime.h"

void IW2_MoveDeltaTime::Update() {
    Drive(isMoveX);
}
