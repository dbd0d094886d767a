// A character pushed along x from half a second after the line is finished until it enters an
// area tagged "StopVelocity", where it keeps whatever velocity it has.
#pragma once

#include "game/levelobjects/movers/DelayedFrameDrive.h"
#include "platform/physics/Collider2D.h"

class Player85Fix : public DelayedFrameDrive {
public:
    static constexpr const char* STOP_TAG = "StopVelocity";

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
