// What a behaviour receives with OnCollisionEnter2D/Exit2D. Seen from the receiver: `collider` is
// the other (incoming) collider, `otherCollider` the receiver's own; `gameObject` and `transform`
// are those of the incoming body when it has one, else of the incoming collider.
#pragma once

#include "platform/physics/ContactPoint2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct Collision2D {
    static constexpr int MAX_CONTACTS = 2;

    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // Velocity of the incoming body minus the receiver's, when the contact began or ended.
    Vector2 relativeVelocity;
    // Zero on exit.
    int contactCount = 0;
    ContactPoint2D contacts[MAX_CONTACTS];

    const ContactPoint2D& GetContact(int index) const { return contacts[index]; }
    // Mean contact normal; zero on exit.
    Vector2 normal() const {
        if (contactCount == 0) return {};
        Vector2 n;
        for (int i = 0; i < contactCount; ++i) n += contacts[i].normal;
        return n.normalized();
    }
};

}  // namespace engine
