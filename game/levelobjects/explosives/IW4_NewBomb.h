// A hanging bomb that drops (optionally thrown) when the line is finished and explodes on the
// character or on fire ("Firebomb"), calling its editor event first; either loses the level.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "game/levelobjects/explosives/BombBlast.h"
#include "platform/engine/EditorEvent.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Rigidbody2D.h"

class IW4_NewBomb : public LineFinishedBehaviour {
public:
    engine::TemplateRef bombVfxPrefaps;
    bool canForce = false;
    engine::Vector2 forcedDir;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::EditorEvent<> OnBoomed;

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

protected:
    void OnLineFinished() override { SwitchDrop(); }

private:
    void SwitchDrop();

    BombBlast _blast;
};
