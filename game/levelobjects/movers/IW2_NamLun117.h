// An IW2_Saw that bounces off the line: every contact with the line's layer reverses it.
#pragma once

#include "game/levelobjects/movers/IW2_Saw.h"
#include "platform/physics/Collision2D.h"

class IW2_NamLun117 : public IW2_Saw {
public:
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    int _lineLayer = -1;
};
