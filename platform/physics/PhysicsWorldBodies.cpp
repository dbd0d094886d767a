// Bodies of the physics world: creation, removal, type switches, and the mass recomputed from the
// colliders a body carries whenever those change.
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsLimits.h"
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

// A value Box2D would assert on, or that would spread NaN through the world, reads as `fallback`.
float Usable(float value, float low, float high, float fallback) {
    return std::isfinite(value) && value >= low && value <= high ? value : fallback;
}

void ReportPose(const Component& owner, bool& reported, const std::string& what) {
    if (reported) return;
    reported = true;
    const GameObject* o = owner.gameObject();
    Log::Errorf("{} on '{}': {}; the body is kept within {} m of the origin", owner.TypeName(),
                o ? ShortText(o->name, 80) : std::string("?"), what, PhysicsLimits::MAX_COORDINATE);
}

}  // namespace

b2Vec2 PhysicsWorld::ClampedPosition(Vector2 p, const Component& owner, bool& reported) {
    ReportPose(owner, reported, fmt::format("position ({}, {}) is out of reach", p.x, p.y));
    return B2(PhysicsLimits::ClampToReach(p));
}

float PhysicsWorld::ZeroAngle(const Component& owner, bool& reported) {
    ReportPose(owner, reported, "rotation is not a finite number");
    return 0;
}

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb._body) return;
    Transform* t = rb.transform();
    const Vector3 p = t->position();
    b2BodyDef def;
    def.type = ToB2(rb._bodyType);
    def.position = SanePosition(p, rb, rb._reportedPose);
    def.angle = SaneAngle(t->rotationZ() * Mathf::Deg2Rad, rb, rb._reportedPose);
    using L = PhysicsLimits;
    def.linearVelocity = L::Finite(rb._velocity) ? B2(rb._velocity) : b2Vec2_zero;
    def.angularVelocity =
        Usable(rb._angularVelocity, -L::MAX_ANGULAR_SPEED, L::MAX_ANGULAR_SPEED, 0) * Mathf::Deg2Rad;
    def.linearDamping = Usable(rb._drag, 0, L::MAX_DRAG, 0);
    def.angularDamping = Usable(rb._angularDrag, 0, L::MAX_DRAG, 0);
    def.gravityScale = Usable(rb._gravityScale, -L::MAX_GRAVITY_SCALE, L::MAX_GRAVITY_SCALE, 1);
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb._collisionDetectionMode == CollisionDetectionMode2D::Continuous;
    def.enabled = rb._simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb._body = _world.CreateBody(&def);
    rb._stamp = t->changeStamp();
    const Vector3 s = t->lossyScale();
    rb._builtScale = Vector2(s.x, s.y);
    rb._pulledPosition = V2(def.position);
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
    _found.clear();
    rb.gameObject()->GetComponentsInChildren<Collider2D>(_found);
    for (Collider2D* c : _found)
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
        const float density = rb._useAutoMass ? Usable(c->_density, 0, PhysicsLimits::MAX_DENSITY, 0) : 1.0f;
        for (b2Fixture* f : c->_fixtures) {
            b2MassData md;
            f->GetShape()->ComputeMass(&md, density);
            mass += md.mass;
            cx += static_cast<double>(md.mass) * md.center.x;
            cy += static_cast<double>(md.mass) * md.center.y;
            inertiaAtOrigin += md.I;
        }
    }
    const double wanted = rb._useAutoMass ? mass : static_cast<double>(rb._mass);
    // Shapes are within reach of the body, so only an absurd density or mass set by code can make
    // these overflow; such a body weighs as a point of 1 kg.
    const bool usable = std::isfinite(mass) && std::isfinite(cx) && std::isfinite(cy) &&
                        std::isfinite(inertiaAtOrigin) && std::isfinite(wanted) &&
                        wanted <= std::numeric_limits<float>::max() / 1e6;
    if (!usable && !rb._reportedPose) {
        rb._reportedPose = true;
        const GameObject* o = rb.gameObject();
        Log::Errorf("Rigidbody2D on '{}': its mass is not a usable number; it weighs 1 kg",
                    o ? ShortText(o->name, 80) : std::string("?"));
    }
    b2MassData out;
    double inertiaAtCenter = 0;
    if (usable && mass > 0 && wanted > 0) {
        cx /= mass;
        cy /= mass;
        const double scale = wanted / mass;
        out.mass = static_cast<float>(wanted);
        out.center.Set(static_cast<float>(cx), static_cast<float>(cy));
        inertiaAtCenter = (inertiaAtOrigin - mass * (cx * cx + cy * cy)) * scale;
    } else {
        // Nothing with area to weigh (no colliders, thin edges only): a point of the given mass at
        // the origin, so the body still falls and can turn.
        out.mass = usable && wanted > 0 ? static_cast<float>(wanted) : 1.0f;
        out.center.SetZero();
    }
    inertiaAtCenter = std::max(inertiaAtCenter, 1e-4 * out.mass);
    // Box2D takes the inertia about the origin and subtracts m|c|^2 in float again; it asserts the
    // result is positive, so the value handed over is checked the way Box2D computes it. Each try
    // raises it by at least a part in ten thousand, so a handful of tries always do.
    const float shift = out.mass * b2Dot(out.center, out.center);
    out.I = static_cast<float>(inertiaAtCenter + shift);
    for (int tries = 0; tries < 100 && std::isfinite(out.I) && !(out.I - shift > 0); ++tries)
        out.I = out.I * 1.0001f + 1e-6f;
    if (!std::isfinite(out.I) || !(out.I - shift > 0)) {
        out.center.SetZero();
        out.I = static_cast<float>(std::max(1e-4 * out.mass, 1e-6));
    }
    body->SetMassData(&out);
}

}  // namespace engine
