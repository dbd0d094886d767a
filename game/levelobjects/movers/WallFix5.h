// A wall that, once the line is finished, joins the line's layer and slides along x until it has
// passed limitPos or meets something on the line's layer.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/physics/Collision2D.h"

class WallFix5 : public LineFinishedBehaviour {
public:
    float speedX = 0;
    float limitPos = 0;
    bool isLeft = false;
    bool canMoving = false;
    engine::Layer lineDrawn;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void StartMoving();

protected:
    void OnStart() override;
    void OnLineFinished() override { StartMoving(); }

private:
    bool _stopped = false;
};
