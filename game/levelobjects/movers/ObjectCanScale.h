// A hazard that, once the line is finished, moves to a point while growing, then comes back to
// where and how big it was, once.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "game/levelobjects/common/OutwardAndBackScale.h"
#include "platform/engine/Math.h"

class ObjectCanScale : public LineFinishedBehaviour {
public:
    engine::Vector3 targetPos;
    engine::Vector3 targetScale;
    float timeToScale = 0;
    engine::Vector3 originPos;
    engine::Vector3 originScale;

    void StartScale();

protected:
    void OnLineFinished() override { StartScale(); }

    OutwardAndBackScale _outAndBack;
};
