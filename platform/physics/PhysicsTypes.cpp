/*
 * Binds the names used in level data to the physics enumerations, the rigid body and the
 * colliders, so the reflection registry can fill their members and call a few of their methods by
 * name. Numeric fields mostly carry a range taken from PhysicsLimits. The four collider shapes
 * name Collider2D as their base, so the shared fields are listed once.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/engine/Reflection.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

// Fields are bound to the data members themselves, so a value written through one does not pass
// through setters such as SetGravityScale; those are registered separately as methods. The strings
// are the keys data is matched against, so renaming one breaks data that uses it, while renaming a
// member does not.
void RegisterPhysicsTypes() {
    // Data beyond these bounds is a load error; code that sets such values meets the world's own checks.
    using L = PhysicsLimits;
    RegisterEnum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                                   {"Kinematic", RigidbodyType2D::Kinematic},
                                   {"Static", RigidbodyType2D::Static}});
    // PhysicsWorld tests the X and Y position flags separately, zeroing that axis of a dynamic
    // body's velocity before the step and restoring its frozen coordinate afterwards.
    RegisterEnum<RigidbodyConstraints2D>({{"None", RigidbodyConstraints2D::None},
                                          {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
                                          {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
                                          {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
                                          {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
                                          {"FreezeAll", RigidbodyConstraints2D::FreezeAll}});
    RegisterEnum<CollisionDetectionMode2D>({{"Discrete", CollisionDetectionMode2D::Discrete},
                                            {"Continuous", CollisionDetectionMode2D::Continuous}});
    RegisterEnum<ForceMode2D>({{"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse}});

    // Mass and both drags start at 0, while gravityScale is signed, so data may make a body fall
    // upward. Angular velocity is in degrees per second, linear velocity in metres per second.
    Register<Rigidbody2D>("Rigidbody2D")
        .Field("bodyType", &Rigidbody2D::_bodyType)
        .Field("simulated", &Rigidbody2D::_simulated)
        .Field("mass", &Rigidbody2D::_mass, {0, L::MAX_MASS})
        .Field("useAutoMass", &Rigidbody2D::_useAutoMass)
        .Field("drag", &Rigidbody2D::_drag, {0, L::MAX_DRAG})
        .Field("angularDrag", &Rigidbody2D::_angularDrag, {0, L::MAX_DRAG})
        .Field("gravityScale", &Rigidbody2D::_gravityScale, {-L::MAX_GRAVITY_SCALE, L::MAX_GRAVITY_SCALE})
        .Field("freezeRotation", &Rigidbody2D::_freezeRotation)
        .Field("constraints", &Rigidbody2D::_constraints)
        .Field("collisionDetectionMode", &Rigidbody2D::_collisionDetectionMode)
        .Field("velocity", &Rigidbody2D::_velocity, {-L::MAX_SPEED, L::MAX_SPEED})
        .Field("angularVelocity", &Rigidbody2D::_angularVelocity,
               {-L::MAX_ANGULAR_SPEED, L::MAX_ANGULAR_SPEED})
        .Method("WakeUp", &Rigidbody2D::WakeUp)
        .Method("Sleep", &Rigidbody2D::Sleep)
        .Method("SetIsKinematic", &Rigidbody2D::SetIsKinematic)
        .Method("SetSimulated", &Rigidbody2D::SetSimulated)
        .Method("SetGravityScale", &Rigidbody2D::SetGravityScale);
    // Friction and bounciness carry no range here, unlike offset and density.
    Register<Collider2D>("Collider2D")
        .Field("isTrigger", &Collider2D::_isTrigger)
        .Field("offset", &Collider2D::_offset, {-L::MAX_SIZE, L::MAX_SIZE})
        .Field("density", &Collider2D::_density, {0, L::MAX_DENSITY})
        .Field("friction", &Collider2D::_friction)
        .Field("bounciness", &Collider2D::_bounciness)
        .Method("SetIsTrigger", &Collider2D::SetIsTrigger);
    Register<CircleCollider2D>("CircleCollider2D")
        .Base<Collider2D>()
        .Field("radius", &CircleCollider2D::_radius, {0, L::MAX_SIZE});
    // Size may be negative, down to -MAX_SIZE, but edgeRadius may not.
    Register<BoxCollider2D>("BoxCollider2D")
        .Base<Collider2D>()
        .Field("size", &BoxCollider2D::_size, {-L::MAX_SIZE, L::MAX_SIZE})
        .Field("edgeRadius", &BoxCollider2D::_edgeRadius, {0, L::MAX_SIZE});
    // Ranges apply to points as written, before the transform's scale: 10000 passes here, yet
    // under a scale of 20 it lands at 200000, beyond MAX_COORDINATE. The third value caps the
    // point count at 64, because splitting into convex pieces takes cubic time.
    Register<PolygonCollider2D>("PolygonCollider2D")
        .Base<Collider2D>()
        .Field("points", &PolygonCollider2D::_points, {-L::MAX_SIZE, L::MAX_SIZE, L::MAX_POLYGON_POINTS});
    // Edges are not split into convex pieces, so they may have up to 10000 points.
    Register<EdgeCollider2D>("EdgeCollider2D")
        .Base<Collider2D>()
        .Field("points", &EdgeCollider2D::_points, {-L::MAX_SIZE, L::MAX_SIZE, L::MAX_EDGE_POINTS})
        .Field("edgeRadius", &EdgeCollider2D::_edgeRadius, {0, L::MAX_SIZE});
}

}  // namespace engine
