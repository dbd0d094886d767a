// The physics world's construction, installation and fixed step: transforms moved by code are
// pushed to their bodies, the world steps, body poses are pulled back and the buffered contacts
// are dispatched. Bodies, colliders and contacts have sources of their own.
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldShared.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

using physics_shared::B2;
using physics_shared::V2;

PhysicsWorld::PhysicsWorld()
    : _world(B2(ProjectSettings::Get().gravity)), _settings(ProjectSettings::Get()),
      _defaultRaycastLayers(LayerMask::DefaultRaycastLayers()) {
    _world.SetContactListener(this);
    _world.SetContactFilter(this);
    // Contacts begin and end inside the step, and shots and drops come and go while the hazards
    // run: the lists they land in are sized for a busy level up front, so a step allocates only
    // when a scene outgrows them.
    _pairs.reserve(1024);
    _freePairs.reserve(1024);
    _dirty.reserve(2048);
    _dispatching.reserve(2048);
    _bodies.reserve(512);
    _loose.reserve(512);
    _queue.reserve(512);
    _massQueue.reserve(256);
    _pulled.reserve(512);
    _exits.reserve(64);
    _found.reserve(64);
    _wakeBoxes.reserve(256);
    s_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Components still in the world outlive the engine's objects (none in a normal shutdown, where
    // objects go first); unhook them so nothing reaches the freed world later.
    auto unhook = [](Collider2D* c) {
        c->_fixtures.clear();
        c->_pairs.clear();
        c->_host = c->_ownBody = nullptr;
        c->_attachedBody = nullptr;
        c->_inWorld = c->_queued = false;
    };
    for (Rigidbody2D* rb : _bodies) {
        for (Collider2D* c : rb->_colliders) unhook(c);
        rb->_body = nullptr;
        rb->_colliders.clear();
        rb->_childColliders.clear();
        rb->_massQueued = false;
    }
    for (Collider2D* c : _loose) unhook(c);
    for (Collider2D* c : _queue) unhook(c);
    _world.SetContactListener(nullptr);
    _world.SetContactFilter(nullptr);
    if (s_current == this) s_current = nullptr;
}

PhysicsWorld* InstallPhysics(Engine& engine) {
    PhysicsWorld* world = engine.AddModule(std::make_unique<PhysicsWorld>());
    for (auto& o : engine.Objects()) {
        for (auto& c : o->components()) {
            if (!c->isActiveAndEnabled() || c->IsMarkedForDestroy()) continue;
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) world->AddBody(*rb);
            else if (auto* col = dynamic_cast<Collider2D*>(c.get())) world->AddCollider(*col);
        }
    }
    return world;
}

void PhysicsWorld::OnSceneUnloaded() {
    if (!_bodies.empty() || !_loose.empty() || !_queue.empty() || !_massQueue.empty()) return;
    const b2Vec2 gravity = _world.GetGravity();
    _world.SetContactListener(nullptr);
    _world.SetContactFilter(nullptr);
    std::destroy_at(&_world);
    std::construct_at(&_world, gravity);
    _world.SetContactListener(this);
    _world.SetContactFilter(this);
    _kick = nullptr;
    _findNewContacts = false;
    _pairs.clear();
    _freePairs.clear();
    _dirty.clear();
}

Vector2 PhysicsWorld::gravity() const { return V2(_world.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 g) {
    _world.SetGravity(B2(g));
    for (b2Body* b = _world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) return;
    Flush();
    PushTransforms(dt);
    Flush();
    if (_findNewContacts) {
        // Creating a fixture is the one public way to make Step look for new pairs first.
        _findNewContacts = false;
        if (!_kick) {
            b2BodyDef def;
            def.position.Set(-1e6f, -1e6f);
            _kick = _world.CreateBody(&def);
        }
        b2CircleShape dot;
        dot.m_radius = 0.01f;
        b2FixtureDef fd;
        fd.shape = &dot;
        fd.isSensor = true;
        _kick->DestroyFixture(_kick->CreateFixture(&fd));
    }
    if (_stepProbe) _stepProbe(_stepProbeContext, _world);
    _world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    PullTransforms();
    DispatchContacts();
}

void PhysicsWorld::PushTransforms(float dt) {
    for (Rigidbody2D* rb : _bodies) {
        b2Body* body = rb->_body;
        Transform* t = rb->gameObject()->transform();
        if (t->changeStamp() != rb->_stamp) {
            rb->_stamp = t->changeStamp();
            const b2Vec2 p = SanePosition(t->position(), *rb, rb->_reportedPose);
            const b2Vec2 cur = body->GetPosition();
            const float curAngle = body->GetAngle();
            const b2Vec2 delta(p.x - cur.x, p.y - cur.y);
            const float wantedDegrees = SaneAngle(t->rotationZ(), *rb, rb->_reportedPose);
            const float turn = Mathf::DeltaAngle(curAngle * Mathf::Rad2Deg, wantedDegrees) * Mathf::Deg2Rad;
            if (delta.LengthSquared() > 1e-12f || std::fabs(turn) > 1e-6f) {
                if (body->GetType() == b2_kinematicBody && delta.Length() <= MAX_KINEMATIC_SWEEP) {
                    // Placing a kinematic body barely pushes what it meets; sweeping it there does.
                    if (!rb->_sweeping) {
                        rb->_sweeping = true;
                        rb->_sweepSavedVelocity = V2(body->GetLinearVelocity());
                        rb->_sweepSavedAngular = body->GetAngularVelocity();
                    }
                    body->SetLinearVelocity(b2Vec2(delta.x / dt, delta.y / dt));
                    body->SetAngularVelocity(turn / dt);
                    body->SetAwake(true);
                } else {
                    body->SetTransform(p, curAngle + turn);
                    OnTeleported(*body);
                    rb->_frozenPosition = V2(p);
                }
            }
            const Vector3 s = t->lossyScale();
            if (s.x != rb->_builtScale.x || s.y != rb->_builtScale.y) {
                rb->_builtScale = Vector2(s.x, s.y);
                for (Collider2D* c : rb->_colliders)
                    if (c->gameObject() == rb->gameObject()) Queue(*c);
            }
        }
        // Moved by code on their body, or moved to another parent: the sync sorts out which.
        for (Collider2D* c : rb->_childColliders)
            if (c->transform()->changeStamp() != c->_stamp) Queue(*c);
        if (rb->_moveTargetSet || rb->_moveRotationSet) {
            if (body->GetType() != b2_staticBody) {
                if (!rb->_sweeping) {
                    rb->_sweeping = true;
                    rb->_sweepSavedVelocity = V2(body->GetLinearVelocity());
                    rb->_sweepSavedAngular = body->GetAngularVelocity();
                }
                if (rb->_moveTargetSet) {
                    const b2Vec2 target = SanePosition(Vector3(rb->_moveTarget.x, rb->_moveTarget.y, 0), *rb,
                                                       rb->_reportedPose);
                    b2Vec2 d = target - body->GetPosition();
                    body->SetLinearVelocity(b2Vec2(d.x / dt, d.y / dt));
                }
                if (rb->_moveRotationSet) {
                    const float wanted = SaneAngle(rb->_moveRotation, *rb, rb->_reportedPose);
                    float turn =
                        Mathf::DeltaAngle(body->GetAngle() * Mathf::Rad2Deg, wanted) * Mathf::Deg2Rad;
                    body->SetAngularVelocity(turn / dt);
                }
                body->SetAwake(true);
            }
            rb->_moveTargetSet = rb->_moveRotationSet = false;
        }
        if (rb->_constraints != RigidbodyConstraints2D::None && body->GetType() == b2_dynamicBody) {
            b2Vec2 v = body->GetLinearVelocity();
            if (HasConstraint(rb->_constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
            if (HasConstraint(rb->_constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
            body->SetLinearVelocity(v);
        }
    }
    for (Collider2D* c : _loose) {
        Transform* t = c->transform();
        if (t->changeStamp() == c->_stamp) continue;
        c->_stamp = t->changeStamp();
        const b2Vec2 p = SanePosition(t->position(), *c, c->_reportedPose);
        const float angle = SaneAngle(t->rotationZ() * Mathf::Deg2Rad, *c, c->_reportedPose);
        b2Body* body = c->_ownBody;
        if (body->GetPosition() != p || body->GetAngle() != angle) {
            body->SetTransform(p, angle);
            OnTeleported(*body);
        }
        // Scaled, or put under a body: the sync rebuilds or moves it.
        if (!FrameOf(*c, nullptr).Matches(c->_frame) || t->parent()) Queue(*c);
    }
}

void PhysicsWorld::PullTransforms() {
    _pulled.clear();
    for (Rigidbody2D* rb : _bodies) {
        b2Body* body = rb->_body;
        if (rb->_sweeping) {
            rb->_sweeping = false;
            body->SetLinearVelocity(B2(rb->_sweepSavedVelocity));
            body->SetAngularVelocity(rb->_sweepSavedAngular);
        }
        if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) continue;
        if (rb->_constraints != RigidbodyConstraints2D::None && body->GetType() == b2_dynamicBody) {
            b2Vec2 p = body->GetPosition();
            const bool fx = HasConstraint(rb->_constraints, RigidbodyConstraints2D::FreezePositionX);
            const bool fy = HasConstraint(rb->_constraints, RigidbodyConstraints2D::FreezePositionY);
            if (fx) p.x = rb->_frozenPosition.x;
            if (fy) p.y = rb->_frozenPosition.y;
            if ((fx || fy) && p != body->GetPosition()) body->SetTransform(p, body->GetAngle());
            rb->_frozenPosition = V2(p);
        }
        const b2Vec2 p = body->GetPosition();
        // A transform whose stamp moved since the push was moved by an ancestor pulled just before.
        if (p.x != rb->_pulledPosition.x || p.y != rb->_pulledPosition.y || body->GetAngle() != rb->_pulledAngle ||
            rb->gameObject()->transform()->changeStamp() != rb->_stamp)
            WriteTransform(*rb);
        _pulled.push_back(rb);
    }
    for (Rigidbody2D* rb : _pulled) {
        Transform* t = rb->gameObject()->transform();
        // Written before an ancestor that came later in the list: write again on top of it.
        if (t->changeStamp() != rb->_stamp) WriteTransform(*rb);
        for (Collider2D* c : rb->_childColliders) c->_stamp = c->transform()->changeStamp();
    }
}

void PhysicsWorld::WriteTransform(Rigidbody2D& rb) {
    Transform* t = rb.gameObject()->transform();
    const b2Vec2 p = rb._body->GetPosition();
    const float angle = rb._body->GetAngle();
    t->SetPose2D(V2(p), angle * Mathf::Rad2Deg);
    rb._pulledPosition = V2(p);
    rb._pulledAngle = angle;
    rb._stamp = t->changeStamp();
}

}  // namespace engine
