// Shared by the cannons: a new bullet from a template at a muzzle, made dynamic and launched.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

class BulletLauncher {
public:
    BulletLauncher() = delete;

    // A copy of `bullet` at the muzzle's world position and rotation, its body dynamic and given
    // `impulse` (world axes). Null (nothing made) without a template or muzzle.
    static engine::GameObject* Fire(const engine::TemplateRef& bullet, const engine::Transform* muzzle,
                                    engine::Vector2 impulse);
};
