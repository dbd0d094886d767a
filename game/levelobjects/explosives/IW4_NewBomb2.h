// A bomb that is as the level placed it (dynamic or not, the template decides) and does not wait
// for the line; it explodes on the character or on fire like IW4_NewBomb.
#pragma once

#include "game/levelobjects/explosives/BombBlast.h"
#include "platform/engine/Component.h"
#include "platform/engine/EditorEvent.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Rigidbody2D.h"

class IW4_NewBomb2 : public engine::Behaviour {
public:
    engine::TemplateRef bombVfxPrefaps;
    engine::EditorEvent<> OnBoomed;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    BombBlast _blast;
};
