// Colliders of the physics world: each finds the body that carries it (its own, a parent's, or a
// static one of its own), its shapes are built or rebuilt in Flush, and filtering follows the
// layer matrix.
#include <typeinfo>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldShared.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

using physics_shared::B2;
using physics_shared::ColliderOf;
using physics_shared::EraseValue;
using physics_shared::V2;

namespace {

// dynamic_cast, with the classes the engine has tried first by their exact type: a drawn line's
// object carries a collider per point, and every one of its components is asked.
Collider2D* AsCollider(Component* c) {
    const std::type_info& type = typeid(*c);
    if (type == typeid(CircleCollider2D) || type == typeid(EdgeCollider2D) || type == typeid(BoxCollider2D) ||
        type == typeid(PolygonCollider2D))
        return static_cast<Collider2D*>(c);
    return dynamic_cast<Collider2D*>(c);
}

Rigidbody2D* AsBody(Component* c) { return ComponentAs<Rigidbody2D>(c); }

}  // namespace

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c._inWorld) return;
    c._inWorld = true;
    CountOnLayer(c, c.gameObject()->layer());
    c._rebuild = true;
    // Room for the pairs a collider usually has, so that its first contacts (inside a step) do not
    // allocate; one that meets more grows once in a while.
    c._pairs.reserve(4);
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
            if (auto* rb = AsBody(comp.get()); rb && rb->_body) return rb;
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
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = SanePosition(t->position(), c, c._reportedPose);
            def.angle = SaneAngle(t->rotationZ() * Mathf::Deg2Rad, c, c._reportedPose);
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
    UncountLayer(c);
    // This removal's exits go on the end of the shared list and come off it when delivered; a
    // handler that removes another collider meanwhile stacks its own above them.
    const size_t first = _exits.size();
    while (!c._pairs.empty()) {
        const int id = c._pairs.back();
        ContactPair& p = _pairs[id];
        Collider2D* other = p.a == &c ? p.b : p.a;
        if (p.reported && notify)
            _exits.push_back({other, p.reportedTrigger, VelocityOf(other) - ownVelocity});
        FreePair(id);
    }
    // Everything is consistent before any behaviour runs: a handler may change the world freely.
    Ref<Collider2D> self(&c);
    for (size_t i = first; i < _exits.size(); ++i) {
        const Exit e = _exits[i];
        if (Collider2D* other = e.other.Get(); other && self)
            DeliverSide(other, other->_attachedBody, &c, ownBody.Get(), false, e.trigger, nullptr, false,
                        -e.relativeVelocity, true);
        if (Collider2D* other = e.other.Get(); other && self)
            DeliverSide(&c, ownBody.Get(), other, other->_attachedBody, false, e.trigger, nullptr, false,
                        e.relativeVelocity, true);
    }
    _exits.resize(first);
}

void PhysicsWorld::RefilterCollider(Collider2D& c) {
    for (b2Fixture* f : c._fixtures) f->Refilter();
    if (!c._fixtures.empty()) FindNewContactsBeforeNextStep();
}

void PhysicsWorld::OnLayerChanged(GameObject& object) {
    for (auto& comp : object.components())
        if (auto* c = AsCollider(comp.get())) {
            if (c->_inWorld) {
                UncountLayer(*c);
                CountOnLayer(*c, object.layer());
            }
            RefilterCollider(*c);
        }
}

void PhysicsWorld::CountOnLayer(Collider2D& c, int layer) {
    c._countedLayer = layer & 31;
    if (_collidersOnLayer[static_cast<size_t>(c._countedLayer)]++ == 0) _layersInUse |= 1u << c._countedLayer;
}

void PhysicsWorld::UncountLayer(Collider2D& c) {
    if (--_collidersOnLayer[static_cast<size_t>(c._countedLayer)] == 0) _layersInUse &= ~(1u << c._countedLayer);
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
    // never wake it). What wakes: dynamic bodies asleep with a broad-phase box that overlaps a new
    // shape's box.
    _wakeBoxes.clear();
    for (size_t k = 0; k < count; ++k) {
        const b2Fixture* f = fixtures[k];
        const b2Shape* s = f->GetShape();
        for (int32 i = 0; i < s->GetChildCount(); ++i) {
            b2AABB box;
            s->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            _wakeBoxes.push_back(box);
        }
    }
    if (_bodies.size() > WAKE_SCAN_BODIES) {
        struct Waker : b2QueryCallback {
            bool ReportFixture(b2Fixture* f) override {
                b2Body* b = f->GetBody();
                if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
                return true;
            }
        } waker;
        for (const b2AABB& box : _wakeBoxes) _world.QueryAABB(&waker, box);
        return;
    }
    // Few bodies: those asleep are looked at directly (usually none or a handful, while a drawn
    // line adds three shapes a point and the broad phase would be searched for each).
    const b2BroadPhase& broadPhase = _world.GetContactManager().m_broadPhase;
    for (Rigidbody2D* rb : _bodies) {
        b2Body* b = rb->_body;
        if (b->GetType() != b2_dynamicBody || b->IsAwake() || !b->IsEnabled()) continue;
        bool touched = false;
        for (const b2Fixture* f = b->GetFixtureList(); f && !touched; f = f->GetNext()) {
            for (int32 i = 0; i < f->GetShape()->GetChildCount() && !touched; ++i) {
                // A child's own box is the first member of its broad-phase proxy.
                const auto& proxy = reinterpret_cast<const b2FixtureProxy&>(f->GetAABB(i));
                const b2AABB& fat = broadPhase.GetFatAABB(proxy.proxyId);
                for (const b2AABB& box : _wakeBoxes)
                    if (b2TestOverlap(fat, box)) {
                        touched = true;
                        break;
                    }
            }
        }
        if (touched) b->SetAwake(true);
    }
}

void PhysicsWorld::WakeOverlapping(b2Body& body) {
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) WakeOverlapping(&f, 1);
}

}  // namespace engine
