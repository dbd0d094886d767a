// Bodies of the physics world: creation, removal, type switches, and the mass recomputed from the
// colliders a body carries whenever those change.
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldShared.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

using physics_shared::B2;
using physics_shared::EraseValue;
using physics_shared::V2;

namespace {

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

}  // namespace

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb._body) return;
    Transform* t = rb.transform();
    const Vector3 p = t->position();
    b2BodyDef def;
    def.type = ToB2(rb._bodyType);
    def.position.Set(p.x, p.y);
    def.angle = t->rotationZ() * Mathf::Deg2Rad;
    def.linearVelocity = B2(rb._velocity);
    def.angularVelocity = rb._angularVelocity * Mathf::Deg2Rad;
    def.linearDamping = rb._drag;
    def.angularDamping = rb._angularDrag;
    def.gravityScale = rb._gravityScale;
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb._collisionDetectionMode == CollisionDetectionMode2D::Continuous;
    def.enabled = rb._simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb._body = _world.CreateBody(&def);
    rb._stamp = t->changeStamp();
    const Vector3 s = t->lossyScale();
    rb._builtScale = Vector2(s.x, s.y);
    rb._pulledPosition = Vector2(p.x, p.y);
    rb._pulledAngle = def.angle;
    rb._frozenPosition = rb._pulledPosition;
    _bodies.push_back(&rb);
    ApplyMass(rb);
    if (rb._pendingImpulse != Vector2() || rb._pendingAngularImpulse != 0) {
        rb._body->ApplyLinearImpulseToCenter(B2(rb._pendingImpulse), true);
        rb._body->ApplyAngularImpulse(rb._pendingAngularImpulse, true);
        rb._pendingImpulse = Vector2();
        rb._pendingAngularImpulse = 0;
    }
    // Colliders below it may have been carried by a body further up, or stood alone.
    for (Collider2D* c : rb.GetComponentsInChildren<Collider2D>())
        if (c->_inWorld) Queue(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb._body) return;
    while (!rb._colliders.empty()) {
        Collider2D* c = rb._colliders.back();
        Unhost(*c);
        if (c->_inWorld) Queue(*c);
    }
    rb._velocity = V2(rb._sweeping ? B2(rb._sweepSavedVelocity) : rb._body->GetLinearVelocity());
    rb._angularVelocity = (rb._sweeping ? rb._sweepSavedAngular : rb._body->GetAngularVelocity()) * Mathf::Rad2Deg;
    rb._sweeping = false;
    if (rb._massQueued) {
        rb._massQueued = false;
        EraseValue(_massQueue, &rb);
    }
    _world.DestroyBody(rb._body);
    rb._body = nullptr;
    EraseValue(_bodies, &rb);
}

void PhysicsWorld::SetBodyType(Rigidbody2D& rb) {
    // Box2D ends every contact of the body here and finds them again in the next step; the contact
    // pairs see that as one step without change unless the new type really parts them.
    rb._body->SetType(ToB2(rb._bodyType));
    rb._body->SetAwake(true);
    FindNewContactsBeforeNextStep();
    ApplyMass(rb);
}

void PhysicsWorld::QueueMass(Rigidbody2D& rb) {
    if (rb._massQueued || !rb._body) return;
    rb._massQueued = true;
    _massQueue.push_back(&rb);
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* body = rb._body;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Summed in double: a line's fixtures lie far from its body origin, and the inertia about the
    // centre is a small difference of large numbers.
    double mass = 0, cx = 0, cy = 0, inertiaAtOrigin = 0;
    for (Collider2D* c : rb._colliders) {
        const float density = rb._useAutoMass ? std::max(c->_density, 0.0f) : 1.0f;
        for (b2Fixture* f : c->_fixtures) {
            b2MassData md;
            f->GetShape()->ComputeMass(&md, density);
            mass += md.mass;
            cx += static_cast<double>(md.mass) * md.center.x;
            cy += static_cast<double>(md.mass) * md.center.y;
            inertiaAtOrigin += md.I;
        }
    }
    const float wanted = rb._useAutoMass ? static_cast<float>(mass) : rb._mass;
    b2MassData out;
    double inertiaAtCenter;
    if (mass > 0 && wanted > 0) {
        cx /= mass;
        cy /= mass;
        const double scale = wanted / mass;
        out.mass = wanted;
        out.center.Set(static_cast<float>(cx), static_cast<float>(cy));
        inertiaAtCenter = (inertiaAtOrigin - mass * (cx * cx + cy * cy)) * scale;
    } else {
        // Nothing with area to weigh (no colliders, thin edges only): a point of the given mass at
        // the origin, so the body still falls and can turn.
        out.mass = wanted > 0 ? wanted : 1.0f;
        out.center.SetZero();
        inertiaAtCenter = 0;
    }
    inertiaAtCenter = std::max(inertiaAtCenter, 1e-4 * out.mass);
    // Box2D takes the inertia about the origin and subtracts m|c|^2 in float again; it asserts the
    // result is positive, so the value handed over is checked the way Box2D computes it.
    const float shift = out.mass * b2Dot(out.center, out.center);
    out.I = static_cast<float>(inertiaAtCenter + shift);
    while (!(out.I - shift > 0)) out.I = out.I * 1.0001f + 1e-6f;
    body->SetMassData(&out);
}

}  // namespace engine
