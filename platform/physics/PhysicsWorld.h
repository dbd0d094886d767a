// The physics module: owns the Box2D world and, once per fixed step, pushes transforms moved by code
// to their bodies, steps the world, pulls body poses back into transforms and hands the contacts
// buffered during the step to behaviours. Nothing changes the world inside a Box2D callback.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/physics/ContactPoint2D.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/ShapeBuilder.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// Contacts are kept per collider pair: enter when the first of their fixture pairs touches, exit
// when the last one parts, settled after each step, so a pair that parts and touches again within
// one step (a body type switched, a shape rebuilt) reports nothing. A collider that leaves the
// simulation (disabled, deactivated, or destroyed at the end of the frame) reports its exits at
// once, while it still exists; those reach only objects that are not being destroyed themselves.
class PhysicsWorld final : public EngineModule, private b2ContactListener, private b2ContactFilter {
public:
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    // A kinematic body moved by code farther than this in one step is placed there, not swept there.
    static constexpr float MAX_KINEMATIC_SWEEP = 2.0f;
    // Up to this many bodies, shapes put onto sleeping bodies are found without the broad phase.
    static constexpr size_t WAKE_SCAN_BODIES = 64;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The installed world, or null when the engine runs without physics.
    static PhysicsWorld* Current() { return s_current; }

    void FixedStep(float dt) override;
    void OnLayerChanged(GameObject& object) override;
    // A scene starts in a fresh Box2D world when nothing of the scene before is left in it: Box2D
    // numbers its proxies from what earlier scenes freed, and that numbering orders the contacts
    // it solves, so a level played after others would not play as it does alone.
    void OnSceneUnloaded() override;

    // Puts waiting colliders on their bodies and rebuilds changed shapes. Steps and queries call it.
    void Flush();
    // Reapplies the layer matrix to every fixture (after the matrix changed).
    void RefilterAll();
    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    LayerMask defaultRaycastLayers() const { return _defaultRaycastLayers; }
    // Whether any collider in the world is on one of these layers: a query for layers nobody is on
    // (a line drawn where there are no no-draw areas) answers without walking the tree.
    bool AnyColliderOn(LayerMask mask) const { return (_layersInUse & mask.value) != 0; }
    // For profilers and benchmarks: called just before every b2World::Step, with the world as it
    // is about to step.
    using StepProbe = void (*)(void* context, b2World& world);
    void SetStepProbe(StepProbe probe, void* context) {
        _stepProbe = probe;
        _stepProbeContext = context;
    }
    b2World& world() { return _world; }
    const b2World& world() const { return _world; }
    int bodyCount() const { return static_cast<int>(_bodies.size()); }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Physics2D;
    friend PhysicsWorld* InstallPhysics(Engine& engine);

    // One pair of colliders that touch with one or more fixture pairs.
    struct ContactPair {
        Collider2D* a = nullptr;  // lower instance id
        Collider2D* b = nullptr;
        uint32_t generation = 0;
        int touching = 0;
        bool live = false;
        bool trigger = false;          // kind of the current touch
        bool reported = false;         // an enter went out and no exit since
        bool reportedTrigger = false;
        bool marked = false;           // in the list of pairs to settle after the step
        int pointCount = 0;
        ContactPoint2D points[2];      // normals point from a toward b
        Vector2 relativeVelocity;      // b's velocity minus a's
    };
    struct PairRef {
        int index;
        uint32_t generation;
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void SetBodyType(Rigidbody2D& rb);
    void QueueMass(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);
    // The pose a body may take: a position beyond PhysicsLimits::MAX_COORDINATE (or not finite) is
    // clamped and a non-finite angle becomes 0, reported once per owner.
    static b2Vec2 SanePosition(Vector3 position, const Component& owner, bool& reported) {
        const Vector2 p(position.x, position.y);
        return PhysicsLimits::InReach(p) ? b2Vec2(p.x, p.y) : ClampedPosition(p, owner, reported);
    }
    static float SaneAngle(float radians, const Component& owner, bool& reported) {
        return std::isfinite(radians) ? radians : ZeroAngle(owner, reported);
    }
    static b2Vec2 ClampedPosition(Vector2 position, const Component& owner, bool& reported);
    static float ZeroAngle(const Component& owner, bool& reported);

    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c, bool notify);
    void Queue(Collider2D& c);
    void Unqueue(Collider2D& c);
    void SyncCollider(Collider2D& c);
    void DestroyFixtures(Collider2D& c, size_t from);
    void Unhost(Collider2D& c);
    void RefilterCollider(Collider2D& c);
    Rigidbody2D* FindCarrier(const Collider2D& c) const;
    ShapeFrame FrameOf(const Collider2D& c, const Rigidbody2D* carrier) const;
    // Wakes the sleeping dynamic bodies that overlap these fixtures.
    void WakeOverlapping(b2Fixture* const* fixtures, size_t count);
    void WakeOverlapping(b2Body& body);
    void OnTeleported(b2Body& body);
    // Box2D finds the pairs of touched proxies only after solving, so a contact that a type change
    // or refilter keeps would read as ended for one step; this has them found before the next one.
    void FindNewContactsBeforeNextStep() { _findNewContacts = true; }

    void PushTransforms(float dt);
    void PullTransforms();
    void WriteTransform(Rigidbody2D& rb);
    void DispatchContacts();
    void Emit(PairRef ref, bool enter, bool trigger);
    // Tells the behaviours of `self`'s object (and of its body's object) about `other`.
    void DeliverSide(Collider2D* self, Rigidbody2D* selfBody, Collider2D* other, Rigidbody2D* otherBody, bool enter,
                     bool trigger, const ContactPair* data, bool selfIsB, Vector2 relativeVelocity, bool removal);

    int FindPair(const Collider2D* a, const Collider2D* b) const;
    int CreatePair(Collider2D* a, Collider2D* b);
    void FreePair(int index);
    bool Valid(PairRef r) const {
        return r.index >= 0 && static_cast<size_t>(r.index) < _pairs.size() && _pairs[r.index].live &&
               _pairs[r.index].generation == r.generation;
    }
    // Once per step: a pair that blinks through the continuous sub-steps is settled once.
    void MarkDirty(int index) {
        if (std::exchange(_pairs[index].marked, true)) return;
        _dirty.push_back({index, _pairs[index].generation});
    }
    static Vector2 VelocityOf(const Collider2D* c);

    static inline PhysicsWorld* s_current = nullptr;
    b2World _world;
    const ProjectSettings& _settings;
    LayerMask _defaultRaycastLayers;
    std::vector<Rigidbody2D*> _bodies;      // creation order: parents before their children
    std::vector<Collider2D*> _loose;        // colliders on static bodies of their own
    std::vector<Collider2D*> _queue;
    std::vector<Rigidbody2D*> _massQueue;
    // Colliders in the world per layer, and the layers with any.
    std::array<int, 32> _collidersOnLayer{};
    uint32_t _layersInUse = 0;
    void CountOnLayer(Collider2D& c, int layer);
    void UncountLayer(Collider2D& c);
    std::vector<ContactPair> _pairs;
    std::vector<int> _freePairs;
    std::vector<PairRef> _dirty;
    std::vector<PairRef> _dispatching;
    std::vector<Rigidbody2D*> _pulled;
    // Contacts a removed collider ends, until they are delivered.
    struct Exit {
        Ref<Collider2D> other;
        bool trigger;
        Vector2 relativeVelocity;  // the other's velocity minus this collider's
    };
    std::vector<Exit> _exits;
    // The colliders under a body being added.
    std::vector<Collider2D*> _found;
    // Boxes of the shapes that may wake sleeping bodies.
    std::vector<b2AABB> _wakeBoxes;
    b2Body* _kick = nullptr;
    bool _findNewContacts = false;
    bool _inDispatch = false;
    bool _flushing = false;
    StepProbe _stepProbe = nullptr;
    void* _stepProbeContext = nullptr;
};

// Adds the physics module to the engine (and takes in colliders and bodies that already exist).
PhysicsWorld* InstallPhysics(Engine& engine);

}  // namespace engine
