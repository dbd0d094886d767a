// Holds a body in whatever type the level gives it until the line is finished, then lets it fall.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class DynamicAfterDraw : public LineFinishedBehaviour {
public:
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;

    void SwitchBodyType();

protected:
    void OnLineFinished() override { SwitchBodyType(); }
};
