// A 2D physics body: its type (changeable at any time), velocities, mass and damping, forces and
// impulses. The body follows its transform when code moves the transform, and writes its pose back
// to the transform after every step.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class RigidbodyConstraints2D {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody2D final : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }
    // True: kinematic; false: dynamic.
    void SetIsKinematic(bool kinematic);
    bool simulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // With useAutoMass off (the default) the body weighs `mass` whatever its colliders; with it on,
    // the mass comes from the colliders' areas and densities.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return _useAutoMass; }
    void SetUseAutoMass(bool autoMass);
    float inertia() const;
    Vector2 worldCenterOfMass() const;
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const;
    void SetFreezeRotation(bool freeze);
    RigidbodyConstraints2D constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    CollisionDetectionMode2D collisionDetectionMode() const { return _collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

    // The body's pose; setting it places the body and its transform at once.
    Vector2 position() const;
    void SetPosition(Vector2 position);
    float rotation() const;  // degrees
    void SetRotation(float degrees);
    // Moves the body there over the next step, pushing what lies in the way.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    // Force: acts over the next step; Impulse: changes the velocity at once. Dynamic bodies only.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    int attachedColliderCount() const { return static_cast<int>(_colliders.size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Physics2D;
    friend void RegisterPhysicsTypes();
    void ApplyFixedRotation();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    bool _simulated = true;
    float _mass = 1;
    bool _useAutoMass = false;
    float _drag = 0;
    float _angularDrag = 0.05f;
    float _gravityScale = 1;
    bool _freezeRotation = false;
    RigidbodyConstraints2D _constraints = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D _collisionDetectionMode = CollisionDetectionMode2D::Discrete;
    Vector2 _velocity;
    float _angularVelocity = 0;  // degrees per second

    b2Body* _body = nullptr;
    PooledVector<Collider2D*> _colliders;       // every collider it carries
    PooledVector<Collider2D*> _childColliders;  // those on other (descendant) objects
    uint32_t _stamp = 0;                       // transform stamp after the last push or pull
    Vector2 _builtScale{1, 1};
    Vector2 _pulledPosition;
    float _pulledAngle = 0;
    // Held until the body exists.
    Vector2 _pendingImpulse;
    float _pendingAngularImpulse = 0;
    // A velocity set for one step to carry out a move; the body's own is restored after the step.
    bool _sweeping = false;
    Vector2 _sweepSavedVelocity;
    float _sweepSavedAngular = 0;
    bool _moveTargetSet = false;
    Vector2 _moveTarget;
    bool _moveRotationSet = false;
    float _moveRotation = 0;
    Vector2 _frozenPosition;
    bool _massQueued = false;
    // A pose or mass out of reach was reported (once per body).
    bool _reportedPose = false;
};

}  // namespace engine
