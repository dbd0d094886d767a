// A breakable box: the first bullet that reaches it breaks it, leaving the break effect, and is
// removed with it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

class Box61Fix : public engine::Behaviour {
public:
    static constexpr const char* BULLET_TAG = "Bullet61";

    engine::TemplateRef fxPrefaps;
    bool canCol = true;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
