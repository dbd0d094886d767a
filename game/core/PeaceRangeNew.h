// A safe zone around the character: the character leaving it loses the level. Nothing is shown or
// removed; the character stays where it is.
#pragma once

#include "platform/engine/Component.h"

class PeaceRangeNew : public engine::Behaviour {
public:
    void OnTriggerExit2D(engine::Collider2D& other) override;
};
