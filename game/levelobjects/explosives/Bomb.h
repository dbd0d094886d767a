// A hanging bomb that drops (optionally thrown) when the line is finished. Touching anything on
// the layer "CanBomb" makes it explode and loses the level; an object tagged "Gai62" sets it off
// harmlessly. The drawn line is what it rests on.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "game/levelobjects/explosives/BombBlast.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Rigidbody2D.h"

class Bomb : public LineFinishedBehaviour {
public:
    static constexpr const char* CAN_BOMB_LAYER = "CanBomb";
    static constexpr const char* GAI_TAG = "Gai62";
    static constexpr const char* LOG_BOOM = "Game over ---------- Booooom";

    engine::TemplateRef bombVfxPrefaps;
    bool canForce = false;
    engine::Vector2 forcedDir;
    engine::Layer canBomb;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

protected:
    void OnLineFinished() override { SwitchDrop(); }

private:
    void SwitchDrop();

    BombBlast _blast;
};
