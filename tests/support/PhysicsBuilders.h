// Bodies and colliders added to test objects in one call, for fixtures that build scenes in code.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace testsupport {

// Adds one physics component to the given object per call, sets it up through its own setters and
// hands back the pointer, so that a fixture can go on adjusting it.
struct PhysicsBuilders {
    static engine::Rigidbody2D* Body(engine::GameObject* o, engine::RigidbodyType2D type) {
        auto* rb = o->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    // The trigger flag is written on each call, so leaving it out gives a solid collider whatever
    // the component itself starts with.
    static engine::BoxCollider2D* Box(engine::GameObject* o, engine::Vector2 size, bool trigger = false) {
        auto* c = o->AddComponent<engine::BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    static engine::CircleCollider2D* Circle(engine::GameObject* o, float radius, bool trigger = false) {
        auto* c = o->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
};

}  // namespace testsupport
