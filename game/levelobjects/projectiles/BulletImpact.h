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

    // `effect` (null or unset: none) is left at the struck object's position. A bullet stays in
    // the world until the end of the frame and may meet more in later steps of that frame; only
    // its first hit counts, so one bullet never kills and breaks, or breaks two boxes.
    void OnContact(engine::Component& bullet, engine::GameObject& other, const engine::TemplateRef* effect);
    bool spent() const { return _spent; }

private:
    bool _spent = false;
};
