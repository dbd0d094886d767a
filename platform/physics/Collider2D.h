// Base of the 2D colliders: the trigger flag, offset and surface values, the body that carries the
// collider and the fixtures standing for it in the physics world. Changes of shape, offset or
// trigger flag take effect before the next physics step or query.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ShapeBuilder.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class PhysicsWorld;

class Collider2D : public Behaviour {
public:
    bool UsesFrameCallbacks() const override { return false; }
    ~Collider2D() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    // Used for the body's mass only when the body has useAutoMass.
    float density() const { return _density; }
    void SetDensity(float density);
    float friction() const { return _friction; }
    void SetFriction(float friction);
    float bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // The Rigidbody2D on this object or the nearest parent that carries the collider; null when
    // the collider stands on a static body of its own.
    Rigidbody2D* attachedRigidbody() const;
    // Union of the shapes in world space; a zero box at the object when the collider is not simulated.
    Bounds bounds() const;
    bool OverlapPoint(Vector2 point) const;
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(LayerMask mask = LayerMask::Everything()) const;
    // Box2D fixtures standing for the collider right now.
    int shapeCount() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() = default;
    // The shapes change as a whole: rebuilt before the next step or query.
    void MarkShapeChanged();
    // The subclass can bring its fixtures up to date without a rebuild (see UpdateShapes).
    void MarkShapeExtended();
    // Creates every fixture; called with none present.
    virtual void BuildShapes(ShapeBuilder& builder) = 0;
    // Brings existing fixtures up to date after MarkShapeExtended; false asks for a full rebuild.
    virtual bool UpdateShapes(ShapeBuilder& builder);
    // For UpdateShapes: removes the fixtures from `index` on.
    void DestroyShapesFrom(size_t index);
    bool HasShapes() const { return !_fixtures.empty(); }

private:
    friend class PhysicsWorld;
    friend class ShapeBuilder;
    friend class Physics2D;
    friend void RegisterPhysicsTypes();
    void Resync();

    bool _isTrigger = false;
    Vector2 _offset;
    float _density = 1;
    float _friction = 0.4f;
    float _bounciness = 0;

    Rigidbody2D* _attachedBody = nullptr;
    b2Body* _host = nullptr;     // the Box2D body carrying the fixtures
    b2Body* _ownBody = nullptr;  // a static body of its own when no Rigidbody2D carries it
    PooledVector<b2Fixture*> _fixtures;
    PooledVector<int> _pairs;    // contact pairs this collider is part of
    ShapeFrame _frame;
    uint32_t _stamp = 0;         // transform stamp the frame was last checked at
    bool _inWorld = false;
    int _countedLayer = 0;       // the layer the world counts this collider on while it is in it
    bool _queued = false;
    bool _rebuild = true;
    bool _extend = false;
    bool _reportedInvalid = false;
    bool _reportedPose = false;  // of the static body of its own
};

}  // namespace engine
