// One move tween to where the target stands when the line is finished.
#include "game/levelobjects/creatures/NewCloud.h"

#include "platform/tween/Tweens.h"

void NewCloud::StartMovingToTarget() {
    if (target) engine::Tweens::Move(transform(), target->position(), timeMoving);
}
