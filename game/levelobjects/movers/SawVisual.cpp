// No visual set: nothing spins.
#include "game/levelobjects/movers/SawVisual.h"

#include "game/levelobjects/movers/SawSpin.h"

void SawVisual::Start() {
    SawSpin::Start(_sawVisual.Get());
}
