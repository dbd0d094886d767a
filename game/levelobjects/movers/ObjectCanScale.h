// A hazard that, once the line is finished, moves to a point while growing, then comes back to
// where and how big it was, once.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "game/levelobjects/movers/OutwardAndBackScale.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class ObjectCanScale : public engine::Behaviour {
public:
    engine::Vector3 targetPos;
    engine::Vector3 targetScale;
    float timeToScale = 0;
    engine::Vector3 originPos;
    engine::Vector3 originScale;

    void Start() override;
    void OnDestroy() override;

    void StartScale();

protected:
    OutwardAndBackScale _outAndBack;

private:
    LineFinishedHandler<ObjectCanScale> _lineFinished;
};
