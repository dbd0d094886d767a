// Lava that spurts when the line is finished: its body turns dynamic and gets one impulse.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class Lava91 : public LineFinishedBehaviour {
public:
    engine::Vector2 forceDir;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;

    void StartPhun();

protected:
    void OnLineFinished() override { StartPhun(); }
};
