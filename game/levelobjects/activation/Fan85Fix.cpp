// No effect set, or one already gone with its object: nothing plays.
#include "game/levelobjects/activation/Fan85Fix.h"

void Fan85Fix::StartFanFx() {
    if (fanFx) fanFx->Play();
}
