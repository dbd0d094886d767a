// The body is looked up before the first frame, so a call that arrives earlier finds none and does
// nothing rather than being undone by the kinematic switch that follows.
#include "game/levelobjects/activation/KinematicImpulseBody.h"

#include "game/levelobjects/common/LevelBody.h"

void KinematicImpulseBody::Start() {
    rb = LevelBody::HoldKinematic(*this);
}

void KinematicImpulseBody::ForceObj() {
    LevelBody::Release(rb.Get(), forceDir * _normalSpeed);
}
