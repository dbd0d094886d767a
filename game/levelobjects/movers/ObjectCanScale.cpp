// The origin is taken when the line is finished, not when the level starts.
#include "game/levelobjects/movers/ObjectCanScale.h"

void ObjectCanScale::StartScale() {
    _outAndBack.GoOut(transform(), targetPos, targetScale, timeToScale, originPos, originScale);
}
