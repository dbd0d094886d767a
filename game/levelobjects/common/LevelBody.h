// The two body steps most level objects share: held kinematic from creation, so the object hangs
// where the level put it while the player draws, and released as a dynamic body, optionally with
// a push, when its moment comes.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Rigidbody2D.h"

class LevelBody {
public:
    LevelBody() = delete;

    // The body on the owner's object, made kinematic; null (and nothing changed) without one.
    static engine::Rigidbody2D* HoldKinematic(const engine::Component& owner);
    // Dynamic from now on; nothing without a body.
    static void Release(engine::Rigidbody2D* body);
    // Dynamic, then the impulse (world axes); nothing without a body.
    static void Release(engine::Rigidbody2D* body, engine::Vector2 impulse);
};
