// Shows an effect where the character touches it; it neither explodes nor ends the level.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

class NewBomb67Fix : public engine::Behaviour {
public:
    engine::TemplateRef preDesVfx;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
