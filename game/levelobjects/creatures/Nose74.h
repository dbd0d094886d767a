// A nose that grows toward a point once the line is finished and shrinks back; anything it bumps
// sends it back at once, and a balloon it pokes pops.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "game/levelobjects/common/OutwardAndBackScale.h"
#include "platform/engine/Math.h"

class Nose74 : public LineFinishedBehaviour {
public:
    engine::Vector3 targetPos;
    engine::Vector3 targetScale;
    float timeToScale = 0;
    engine::Vector3 originPos;
    engine::Vector3 originScale;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void StartScale();

protected:
    void OnLineFinished() override { StartScale(); }

private:
    OutwardAndBackScale _outAndBack;
};
