#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

namespace {

b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
Vector2 V2(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

template <typename T>
void EraseValue(std::vector<T*>& v, T* value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
}

template <typename T>
void SwapErase(std::vector<T>& v, const T& value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

bool IsReceiving(const Behaviour& b, bool removal) {
    if (!b.isActiveAndEnabled()) return false;
    // Exits caused by taking a collider out reach only objects that stay; objects being torn down
    // at the end of the frame (or a whole scene being unloaded) hear nothing.
    if (removal && (b.IsMarkedForDestroy() || b.gameObject()->IsMarkedForDestroy())) return false;
    return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : _world(B2(ProjectSettings::Get().gravity)), _settings(ProjectSettings::Get()),
      _defaultRaycastLayers(LayerMask::DefaultRaycastLayers()) {
    _world.SetContactListener(this);
    _world.SetContactFilter(this);
    _dirty.reserve(64);
    _dispatching.reserve(64);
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

Vector2 PhysicsWorld::gravity() const { return V2(_world.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 g) {
    _world.SetGravity(B2(g));
    for (b2Body* b = _world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

// ---- the step --------------------------------------------------------------------------------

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
    _world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    PullTransforms();
    DispatchContacts();
}

void PhysicsWorld::PushTransforms(float dt) {
    for (Rigidbody2D* rb : _bodies) {
        b2Body* body = rb->_body;
        Transform* t = rb->transform();
        if (t->changeStamp() != rb->_stamp) {
            rb->_stamp = t->changeStamp();
            const Vector3 p = t->position();
            const b2Vec2 cur = body->GetPosition();
            const float curAngle = body->GetAngle();
            const b2Vec2 delta(p.x - cur.x, p.y - cur.y);
            const float turn = Mathf::DeltaAngle(curAngle * Mathf::Rad2Deg, t->rotationZ()) * Mathf::Deg2Rad;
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
                    body->SetTransform(b2Vec2(p.x, p.y), curAngle + turn);
                    OnTeleported(*body);
                    rb->_frozenPosition = Vector2(p.x, p.y);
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
                    b2Vec2 d = B2(rb->_moveTarget) - body->GetPosition();
                    body->SetLinearVelocity(b2Vec2(d.x / dt, d.y / dt));
                }
                if (rb->_moveRotationSet) {
                    float turn = Mathf::DeltaAngle(body->GetAngle() * Mathf::Rad2Deg, rb->_moveRotation) * Mathf::Deg2Rad;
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
        const Vector3 p = t->position();
        const float angle = t->rotationZ() * Mathf::Deg2Rad;
        b2Body* body = c->_ownBody;
        if (body->GetPosition() != b2Vec2(p.x, p.y) || body->GetAngle() != angle) {
            body->SetTransform(b2Vec2(p.x, p.y), angle);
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
            rb->transform()->changeStamp() != rb->_stamp)
            WriteTransform(*rb);
        _pulled.push_back(rb);
    }
    for (Rigidbody2D* rb : _pulled) {
        Transform* t = rb->transform();
        // Written before an ancestor that came later in the list: write again on top of it.
        if (t->changeStamp() != rb->_stamp) WriteTransform(*rb);
        for (Collider2D* c : rb->_childColliders) c->_stamp = c->transform()->changeStamp();
    }
}

void PhysicsWorld::WriteTransform(Rigidbody2D& rb) {
    Transform* t = rb.transform();
    const b2Vec2 p = rb._body->GetPosition();
    const float angle = rb._body->GetAngle();
    const Vector3 cur = t->position();
    t->SetPosition(Vector3(p.x, p.y, cur.z));
    const float degrees = angle * Mathf::Rad2Deg;
    if (t->rotationZ() != degrees) t->SetRotationZ(degrees);
    rb._pulledPosition = V2(p);
    rb._pulledAngle = angle;
    rb._stamp = t->changeStamp();
}

// ---- bodies ----------------------------------------------------------------------------------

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

// ---- colliders -------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c._inWorld) return;
    c._inWorld = true;
    c._rebuild = true;
    Queue(c);
}

void PhysicsWorld::Queue(Collider2D& c) {
    if (c._queued) return;
    c._queued = true;
    _queue.push_back(&c);
}

void PhysicsWorld::Unqueue(Collider2D& c) {
    if (!c._queued) return;
    c._queued = false;
    EraseValue(_queue, &c);
}

void PhysicsWorld::Flush() {
    if (_world.IsLocked() || _flushing) return;
    if (_queue.empty() && _massQueue.empty()) return;
    _flushing = true;
    for (size_t i = 0; i < _queue.size(); ++i) {
        Collider2D* c = _queue[i];
        c->_queued = false;
        SyncCollider(*c);
    }
    _queue.clear();
    for (Rigidbody2D* rb : _massQueue) {
        rb->_massQueued = false;
        ApplyMass(*rb);
    }
    _massQueue.clear();
    _flushing = false;
}

Rigidbody2D* PhysicsWorld::FindCarrier(const Collider2D& c) const {
    for (Transform* t = c.transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject()->components()) {
            if (comp->IsMarkedForDestroy()) continue;
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->_body) return rb;
        }
    }
    return nullptr;
}

ShapeFrame PhysicsWorld::FrameOf(const Collider2D& c, const Rigidbody2D* carrier) const {
    const Transform* ct = c.transform();
    const Vector3 s = ct->lossyScale();
    ShapeFrame f;
    f.scale = Vector2(s.x, s.y);
    if (carrier && carrier->gameObject() != c.gameObject()) {
        const Transform* bt = carrier->transform();
        const float bodyDeg = bt->rotationZ();
        f.position = engine::Rotate(Vector2(ct->position()) - Vector2(bt->position()), -bodyDeg);
        f.angle = Mathf::DeltaAngle(bodyDeg, ct->rotationZ()) * Mathf::Deg2Rad;
    }
    return f;
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    if (!c._inWorld) return;
    Rigidbody2D* carrier = FindCarrier(c);
    if (c._host && (carrier != c._attachedBody || (!carrier && !c._ownBody))) Unhost(c);
    if (!c._host) {
        if (carrier) {
            c._attachedBody = carrier;
            c._host = carrier->_body;
            carrier->_colliders.push_back(&c);
            if (c.gameObject() != carrier->gameObject()) carrier->_childColliders.push_back(&c);
        } else {
            Transform* t = c.transform();
            const Vector3 p = t->position();
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(p.x, p.y);
            def.angle = t->rotationZ() * Mathf::Deg2Rad;
            c._ownBody = _world.CreateBody(&def);
            c._host = c._ownBody;
            _loose.push_back(&c);
        }
        c._rebuild = true;
    }
    const ShapeFrame frame = FrameOf(c, carrier);
    if (!frame.Matches(c._frame)) c._rebuild = true;
    c._stamp = c.transform()->changeStamp();
    if (!c._rebuild && !c._extend) return;

    ShapeBuilder builder(c, *c._host, frame);
    size_t kept = c._fixtures.size();
    if (!c._rebuild && !c.UpdateShapes(builder)) c._rebuild = true;
    if (c._rebuild) {
        DestroyFixtures(c, 0);
        c._frame = frame;
        c.BuildShapes(builder);
        kept = 0;
    }
    c._rebuild = c._extend = false;
    kept = std::min(kept, c._fixtures.size());
    if (carrier && c._host->GetType() == b2_dynamicBody) {
        QueueMass(*carrier);
        c._host->SetAwake(true);
    } else if (c._fixtures.size() > kept) {
        // A kinematic or static host is left as it is (a growing line would otherwise stay awake and
        // Box2D would move all its fixtures every step); what the new shapes land on is woken.
        WakeOverlapping(c._fixtures.data() + kept, c._fixtures.size() - kept);
    }
}

void PhysicsWorld::DestroyFixtures(Collider2D& c, size_t from) {
    if (!c._host) return;
    while (c._fixtures.size() > from) {
        b2Fixture* f = c._fixtures.back();
        c._fixtures.pop_back();
        c._host->DestroyFixture(f);
    }
    if (c._attachedBody && c._host->GetType() == b2_dynamicBody) QueueMass(*c._attachedBody);
}

void PhysicsWorld::Unhost(Collider2D& c) {
    DestroyFixtures(c, 0);
    if (Rigidbody2D* rb = c._attachedBody) {
        EraseValue(rb->_colliders, &c);
        EraseValue(rb->_childColliders, &c);
        QueueMass(*rb);
    }
    if (c._ownBody) {
        _world.DestroyBody(c._ownBody);
        c._ownBody = nullptr;
        EraseValue(_loose, &c);
    }
    c._attachedBody = nullptr;
    c._host = nullptr;
    c._rebuild = true;
}

void PhysicsWorld::RemoveCollider(Collider2D& c, bool notify) {
    Unqueue(c);
    const Vector2 ownVelocity = VelocityOf(&c);
    Ref<Rigidbody2D> ownBody(c._attachedBody);
    Unhost(c);
    c._inWorld = false;
    struct Exit {
        Ref<Collider2D> other;
        bool trigger;
        Vector2 relativeVelocity;  // the other's velocity minus this collider's
    };
    std::vector<Exit> exits;
    while (!c._pairs.empty()) {
        const int id = c._pairs.back();
        ContactPair& p = _pairs[id];
        Collider2D* other = p.a == &c ? p.b : p.a;
        if (p.reported && notify) exits.push_back({other, p.reportedTrigger, VelocityOf(other) - ownVelocity});
        FreePair(id);
    }
    // Everything is consistent before any behaviour runs: a handler may change the world freely.
    Ref<Collider2D> self(&c);
    for (Exit& e : exits) {
        if (Collider2D* other = e.other.Get(); other && self)
            DeliverSide(other, other->_attachedBody, &c, ownBody.Get(), false, e.trigger, nullptr, false,
                        -e.relativeVelocity, true);
        if (Collider2D* other = e.other.Get(); other && self)
            DeliverSide(&c, ownBody.Get(), other, other->_attachedBody, false, e.trigger, nullptr, false,
                        e.relativeVelocity, true);
    }
}

void PhysicsWorld::RefilterCollider(Collider2D& c) {
    for (b2Fixture* f : c._fixtures) f->Refilter();
    if (!c._fixtures.empty()) FindNewContactsBeforeNextStep();
}

void PhysicsWorld::OnLayerChanged(GameObject& object) {
    for (auto& comp : object.components())
        if (auto* c = dynamic_cast<Collider2D*>(comp.get())) RefilterCollider(*c);
}

void PhysicsWorld::RefilterAll() {
    for (b2Body* b = _world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    FindNewContactsBeforeNextStep();
}

void PhysicsWorld::OnTeleported(b2Body& body) {
    if (body.GetType() == b2_staticBody) WakeOverlapping(body);
    else body.SetAwake(true);
}

void PhysicsWorld::WakeOverlapping(b2Fixture* const* fixtures, size_t count) {
    // A body asleep does not notice a shape placed onto it by a body that is not awake (sensors
    // never wake it).
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
            return true;
        }
    } waker;
    for (size_t k = 0; k < count; ++k) {
        const b2Fixture* f = fixtures[k];
        const b2Shape* s = f->GetShape();
        for (int32 i = 0; i < s->GetChildCount(); ++i) {
            b2AABB box;
            s->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            _world.QueryAABB(&waker, box);
        }
    }
}

void PhysicsWorld::WakeOverlapping(b2Body& body) {
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) WakeOverlapping(&f, 1);
}

// ---- contacts --------------------------------------------------------------------------------

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    if (!a || !b) return true;
    return _settings.LayersCollide(a->gameObject()->layer(), b->gameObject()->layer());
}

Vector2 PhysicsWorld::VelocityOf(const Collider2D* c) {
    if (!c || !c->_host) return {};
    return V2(c->_host->GetLinearVelocity());
}

int PhysicsWorld::FindPair(const Collider2D* a, const Collider2D* b) const {
    for (int id : a->_pairs) {
        const ContactPair& p = _pairs[id];
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return id;
    }
    return -1;
}

int PhysicsWorld::CreatePair(Collider2D* a, Collider2D* b) {
    if (b->GetInstanceID() < a->GetInstanceID()) std::swap(a, b);
    int id;
    if (!_freePairs.empty()) {
        id = _freePairs.back();
        _freePairs.pop_back();
    } else {
        id = static_cast<int>(_pairs.size());
        _pairs.emplace_back();
    }
    ContactPair& p = _pairs[id];
    const uint32_t generation = p.generation + 1;
    p = ContactPair();
    p.generation = generation;
    p.a = a;
    p.b = b;
    p.live = true;
    a->_pairs.push_back(id);
    b->_pairs.push_back(id);
    return id;
}

void PhysicsWorld::FreePair(int id) {
    ContactPair& p = _pairs[id];
    if (!p.live) return;
    SwapErase(p.a->_pairs, id);
    SwapErase(p.b->_pairs, id);
    p.live = false;
    p.a = p.b = nullptr;
    _freePairs.push_back(id);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    int id = FindPair(ca, cb);
    if (id < 0) id = CreatePair(ca, cb);
    ContactPair& p = _pairs[id];
    if (++p.touching != 1) return;
    p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    const bool flipped = p.a != ca;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const b2Manifold* m = contact->GetManifold();
    p.pointCount = p.trigger ? 0 : std::min<int>(m->pointCount, 2);
    const Vector2 normal = flipped ? -V2(wm.normal) : V2(wm.normal);
    for (int i = 0; i < p.pointCount; ++i) p.points[i] = {V2(wm.points[i]), normal, wm.separations[i]};
    p.relativeVelocity = VelocityOf(p.b) - VelocityOf(p.a);
    MarkDirty(id);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    const int id = FindPair(ca, cb);
    if (id < 0) return;
    ContactPair& p = _pairs[id];
    if (p.touching > 0 && --p.touching == 0) {
        p.relativeVelocity = VelocityOf(p.b) - VelocityOf(p.a);
        MarkDirty(id);
    }
}

void PhysicsWorld::DispatchContacts() {
    if (_inDispatch) return;
    _inDispatch = true;
    // Changes made by handlers (a body type switched, a collider rebuilt) land in the fresh list and
    // are settled after the next step, where a contact that only blinked shows no change at all.
    std::swap(_dirty, _dispatching);
    for (size_t i = 0; i < _dispatching.size(); ++i) {
        const PairRef r = _dispatching[i];
        if (!Valid(r)) continue;
        {
            ContactPair& p = _pairs[r.index];
            if (p.touching > 0 && p.reported && p.trigger != p.reportedTrigger) {
                p.reported = false;
                Emit(r, false, p.reportedTrigger);
            }
        }
        if (!Valid(r)) continue;
        {
            ContactPair& p = _pairs[r.index];
            if (p.touching > 0 && !p.reported) {
                p.reported = true;
                p.reportedTrigger = p.trigger;
                Emit(r, true, p.trigger);
            } else if (p.touching == 0 && p.reported) {
                p.reported = false;
                Emit(r, false, p.reportedTrigger);
            }
        }
        if (Valid(r) && _pairs[r.index].touching == 0 && !_pairs[r.index].reported) FreePair(r.index);
    }
    _dispatching.clear();
    _inDispatch = false;
}

void PhysicsWorld::Emit(PairRef r, bool enter, bool trigger) {
    // Copied: handlers may free the pair (and reuse its slot) while the two sides are told.
    const ContactPair data = _pairs[r.index];
    Ref<Collider2D> a(data.a), b(data.b);
    DeliverSide(data.a, data.a->_attachedBody, data.b, data.b->_attachedBody, enter, trigger, &data, false,
                data.relativeVelocity, false);
    if (!Valid(r) || !a || !b) return;
    DeliverSide(data.b, data.b->_attachedBody, data.a, data.a->_attachedBody, enter, trigger, &data, true,
                -data.relativeVelocity, false);
}

void PhysicsWorld::DeliverSide(Collider2D* self, Rigidbody2D* selfBody, Collider2D* other, Rigidbody2D* otherBody,
                               bool enter, bool trigger, const ContactPair* data, bool selfIsB,
                               Vector2 relativeVelocity, bool removal) {
    Collision2D collision;
    if (!trigger) {
        collision.collider = other;
        collision.otherCollider = self;
        collision.rigidbody = otherBody;
        collision.otherRigidbody = selfBody;
        collision.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
        collision.transform = collision.gameObject->transform();
        collision.relativeVelocity = relativeVelocity;
        if (enter && data) {
            collision.contactCount = data->pointCount;
            for (int i = 0; i < data->pointCount; ++i) {
                collision.contacts[i] = data->points[i];
                // Stored from a toward b; the receiver is pushed away from the other side.
                if (!selfIsB) collision.contacts[i].normal = -collision.contacts[i].normal;
            }
        }
    }
    Ref<Collider2D> selfRef(self), otherRef(other);
    GameObject* receivers[2] = {self->gameObject(), nullptr};
    if (selfBody && selfBody->gameObject() != self->gameObject()) receivers[1] = selfBody->gameObject();
    for (GameObject* target : receivers) {
        if (!target) continue;
        Ref<GameObject> guard(target);
        for (size_t k = 0; guard && k < target->components().size(); ++k) {
            Component* comp = target->components()[k].get();
            if (!comp->IsBehaviour()) continue;
            auto* b = static_cast<Behaviour*>(comp);
            if (!IsReceiving(*b, removal)) continue;
            if (!selfRef || !otherRef) return;
            if (trigger) {
                if (enter) b->OnTriggerEnter2D(*other);
                else b->OnTriggerExit2D(*other);
            } else {
                if (enter) b->OnCollisionEnter2D(collision);
                else b->OnCollisionExit2D(collision);
            }
        }
    }
}

}  // namespace engine
