// No effect set, or one already gone with its object: nothing plays.
#include "game/levelobjects/activation/Fan85Fix.h"

void Fan85Fix::Start() {
    _lineFinished.Bind(this, &Fan85Fix::StartFanFx);
}

void Fan85Fix::OnDestroy() {
    _lineFinished.Unbind();
}

void Fan85Fix::StartFanFx() {
    if (fanFx) fanFx->Play();
}
