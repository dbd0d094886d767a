// A hanging bomb that drops (optionally thrown) when the line is finished and explodes on the
// character or on fire ("Firebomb"), calling its editor event first; either loses the level.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "game/levelobjects/explosives/BombBlast.h"
#include "platform/engine/Component.h"
#include "platform/engine/EditorEvent.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Rigidbody2D.h"

class IW4_NewBomb : public engine::Behaviour {
public:
    engine::TemplateRef bombVfxPrefaps;
    bool canForce = false;
    engine::Vector2 forcedDir;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::EditorEvent<> OnBoomed;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void SwitchDrop();

    LineFinishedHandler<IW4_NewBomb> _lineFinished;
    BombBlast _blast;
};
