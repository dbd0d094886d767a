// Does not wait for the line: the blade is already turning while the player draws.
#include "game/levelobjects/movers/Saw52.h"

#include "game/levelobjects/movers/SawSpin.h"

void Saw52::Start() {
    SawSpin::Start(transform());
}
