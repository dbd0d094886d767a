/*
 * Keeps the settings of a 2D body in fields and mirrors them into a Box2D body while one exists.
 * Enabling hands the component to the current PhysicsWorld and disabling takes it out, so the
 * setters store their value first and touch _body only when it is set. Before that, getters answer
 * from the stored fields or the transform, and impulses collect in pending fields. Angles are
 * degrees in this interface and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
Vector2 V2(b2Vec2 v) { return {v.x, v.y}; }
// A value that is not a finite number would spread NaN through the world; such calls change nothing.
bool Finite(Vector2 v) {
    return PhysicsLimits::Finite(v);
}
bool Finite(float v) {
    return std::isfinite(v);
}
}  // namespace

// The _body test leaves the world alone for a component that holds no body at the end of its life.
Rigidbody2D::~Rigidbody2D() {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && _body) w->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && _body) w->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == _bodyType) return;
    _bodyType = type;
    if (_body) PhysicsWorld::Current()->SetBodyType(*this);
}

// Passing false also turns a Static body into a Dynamic one, since the former type is not
// remembered.
void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == _simulated) return;
    _simulated = simulated;
    if (!_body) return;
    _body->SetEnabled(simulated);
    // A disabled Box2D body has no broad-phase proxies, so after switching it back on the world is
    // asked to look for its contacts before the next step.
    if (simulated) PhysicsWorld::Current()->FindNewContactsBeforeNextStep();
}

// During a sweep the Box2D body carries a temporary velocity that only serves the move, so callers
// get the saved one instead.
Vector2 Rigidbody2D::velocity() const {
    if (!_body) return _velocity;
    return _sweeping ? _sweepSavedVelocity : V2(_body->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!Finite(v)) return;
    _velocity = v;
    if (!_body) return;
    // Writing to the body here would disturb the move under way, and the value would be lost when
    // the saved velocity is restored after the step. Changing the saved one makes the new velocity
    // take effect then.
    if (_sweeping) _sweepSavedVelocity = v;
    else _body->SetLinearVelocity(B2(v));
}

float Rigidbody2D::angularVelocity() const {
    if (!_body) return _angularVelocity;
    // The saved sweep value is in radians like Box2D's own, so one conversion serves both cases.
    return (_sweeping ? _sweepSavedAngular : _body->GetAngularVelocity()) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Finite(degreesPerSecond)) return;
    _angularVelocity = degreesPerSecond;
    if (!_body) return;
    if (_sweeping) _sweepSavedAngular = degreesPerSecond * Mathf::Deg2Rad;
    else _body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!Finite(scale)) return;
    _gravityScale = scale;
    if (_body) {
        _body->SetGravityScale(scale);
        // Box2D does not integrate a sleeping body, so without waking it a new scale would show no
        // effect until something else disturbed the body.
        _body->SetAwake(true);
    }
}

// For a dynamic body the figure comes from Box2D. Mass changes are queued with the world, so it is
// flushed before the read; otherwise a getter called right after SetMass could return the old
// mass. Other body types report the stored value.
float Rigidbody2D::mass() const {
    if (_body && _bodyType == RigidbodyType2D::Dynamic) {
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->Flush();
        return _body->GetMass();
    }
    return _mass;
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // infinity needs the second test.
    if (!(mass > 0) || !std::isfinite(mass)) return;
    _mass = mass;
    if (_body) PhysicsWorld::Current()->QueueMass(*this);
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
    _useAutoMass = autoMass;
    if (_body) PhysicsWorld::Current()->QueueMass(*this);
}

float Rigidbody2D::inertia() const {
    if (!_body) return 0;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Flush();
    return _body->GetInertia();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (!_body) return position();
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Flush();
    return V2(_body->GetWorldCenter());
}

void Rigidbody2D::SetDrag(float drag) {
    // NaN fails every comparison, so the negated test turns it away together with negative drag.
    // Zero is allowed.
    if (!(drag >= 0) || !Finite(drag)) return;
    _drag = drag;
    if (_body) _body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !Finite(drag)) return;
    _angularDrag = drag;
    if (_body) _body->SetAngularDamping(drag);
}

bool Rigidbody2D::freezeRotation() const {
    return _freezeRotation || HasConstraint(_constraints, RigidbodyConstraints2D::FreezeRotation);
}

// The flag and the FreezeRotation bit are two records of one setting and are written together
// here. Since freezeRotation() accepts either, clearing just one would leave the rotation frozen.
// The position bits are kept: FreezeAll (7) becomes FreezePosition (3) when freeze is false.
void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    int c = static_cast<int>(_constraints) & ~static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
    if (freeze) c |= static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
    _constraints = static_cast<RigidbodyConstraints2D>(c);
    ApplyFixedRotation();
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    _constraints = constraints;
    _freezeRotation = HasConstraint(constraints, RigidbodyConstraints2D::FreezeRotation);
    // Position constraints refer to the place where the body was when they were set, so that place
    // is recorded now.
    if (_body) _frozenPosition = V2(_body->GetPosition());
    ApplyFixedRotation();
}

void Rigidbody2D::ApplyFixedRotation() {
    // Leaving early when Box2D already agrees avoids a needless mass reset.
    if (!_body || _body->IsFixedRotation() == freezeRotation()) return;
    // Box2D resets the mass when fixed rotation changes; ours is set again from the colliders.
    _body->SetFixedRotation(freezeRotation());
    PhysicsWorld::Current()->ApplyMass(*this);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    _collisionDetectionMode = mode;
    // A bullet body in Box2D gets continuous collision against other moving bodies too, not just
    // against static ones.
    if (_body) _body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

Vector2 Rigidbody2D::position() const {
    if (_body) return V2(_body->GetPosition());
    return transform() ? Vector2(transform()->position()) : Vector2();
}

// Writes the pose to the transform, the body and the bookkeeping fields together. The transform
// keeps its z, and the point is first clamped to the reach of the physics world.
void Rigidbody2D::SetPosition(Vector2 p) {
    p = PhysicsLimits::ClampToReach(p);
    Transform* t = transform();
    if (t) {
        Vector3 cur = t->position();
        t->SetPosition(Vector3(p.x, p.y, cur.z));
    }
    if (!_body) return;
    _body->SetTransform(B2(p), _body->GetAngle());
    PhysicsWorld::Current()->OnTeleported(*_body);
    _pulledPosition = p;
    // The freeze anchor moves along, so a body with a frozen position is held at the new place
    // rather than the old one.
    _frozenPosition = p;
    // Read after the transform was written, so the stamp covers this method's own change. An
    // earlier reading would make that change look like a later move by other code.
    if (t) _stamp = t->changeStamp();
}

float Rigidbody2D::rotation() const {
    if (_body) return _body->GetAngle() * Mathf::Rad2Deg;
    return transform() ? transform()->rotationZ() : 0;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!Finite(degrees)) return;
    Transform* t = transform();
    if (t) t->SetRotationZ(degrees);
    if (!_body) return;
    // Only the angle changes; 90 degrees reaches Box2D as about 1.571 radians, and _pulledAngle
    // below holds the same unit.
    _body->SetTransform(_body->GetPosition(), degrees * Mathf::Deg2Rad);
    PhysicsWorld::Current()->OnTeleported(*_body);
    _pulledAngle = degrees * Mathf::Deg2Rad;
    if (t) _stamp = t->changeStamp();
}

// Only records the target; the body stays where it is until the world carries out the move. A
// second call before that replaces the first target.
void Rigidbody2D::MovePosition(Vector2 p) {
    _moveTarget = p;
    _moveTargetSet = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    _moveRotation = degrees;
    _moveRotationSet = true;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!Finite(force)) return;
    // This test comes before the one for the body, so kinematic and static bodies collect no
    // pending impulse that could be released later.
    if (_bodyType != RigidbodyType2D::Dynamic) return;
    if (!_body) {
        // A force lasts one step; before the body exists only impulses can wait for it.
        if (mode == ForceMode2D::Impulse) _pendingImpulse += force;
        else _pendingImpulse += force * Time::fixedDeltaTime();
        return;
    }
    if (mode == ForceMode2D::Force) _body->ApplyForceToCenter(B2(force), true);
    else _body->ApplyLinearImpulseToCenter(B2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 p, ForceMode2D mode) {
    if (!Finite(force) || !Finite(p)) return;
    if (!_body) {
        // Without a body there is no centre of mass to measure a lever arm from, so only the
        // linear part is kept.
        AddForce(force, mode);
        return;
    }
    if (_bodyType != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Force) _body->ApplyForce(B2(force), B2(p), true);
    else _body->ApplyLinearImpulse(B2(force), B2(p), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 localForce, ForceMode2D mode) {
    // rotation() falls back to the transform, so the direction is right even before the body
    // exists.
    AddForce(engine::Rotate(localForce, rotation()), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!Finite(torque)) return;
    if (_bodyType != RigidbodyType2D::Dynamic) return;
    if (!_body) {
        _pendingAngularImpulse += mode == ForceMode2D::Impulse ? torque : torque * Time::fixedDeltaTime();
        return;
    }
    if (mode == ForceMode2D::Force) _body->ApplyTorque(torque, true);
    else _body->ApplyAngularImpulse(torque, true);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    if (!_body) return _velocity;
    return V2(_body->GetLinearVelocityFromWorldPoint(B2(worldPoint)));
}

void Rigidbody2D::Sleep() {
    if (_body) _body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (_body) _body->SetAwake(true);
}

// Without a body the answer is true, which makes IsAwake() false for a disabled component.
bool Rigidbody2D::IsSleeping() const { return _body ? !_body->IsAwake() : true; }

}  // namespace engine
