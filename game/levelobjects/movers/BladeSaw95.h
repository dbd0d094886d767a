// A spinning blade that, once the line is finished, travels at a set velocity; it turns back on
// the character and stops for good on the line, spinning on either way.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collision2D.h"

class BladeSaw95 : public LineFinishedBehaviour {
public:
    engine::Vector3 speed;
    bool canMoving = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void StartMoving();

protected:
    void OnStart() override;
    void OnLineFinished() override { StartMoving(); }

private:
    int _lineLayer = -1;
    bool _stopped = false;
};
