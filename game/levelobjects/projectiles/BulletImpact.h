// What a bullet does to what it reaches, shared by the launched and the fixed bullets: the
// character is removed and the level lost, a breakable box is removed, and the bullet goes too.
// Anything else (the drawn line, walls) leaves it flying.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

class BulletImpact {
public:
    static constexpr const char* BOX_TAG = "Box61";

    BulletImpact() = delete;

    // `effect` (null or unset: none) is left at the struck object's position. Every contact
    // counts: a bullet stays in the world until the end of the frame, so one that meets a box and
    // the character in the same step breaks the box and kills the character.
    static void OnContact(engine::Component& bullet, engine::GameObject& other,
                          const engine::TemplateRef* effect);
};
