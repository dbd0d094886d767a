// Contacts of the physics world: Box2D's fixture contacts are counted per collider pair during the
// step and settled after it, then delivered as enter and exit calls to the behaviours of both
// sides. Nothing changes the world inside a Box2D callback.
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldShared.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

using physics_shared::ColliderOf;
using physics_shared::SwapErase;
using physics_shared::V2;

namespace {

bool IsReceiving(const Behaviour& b, bool removal) {
    if (!b.isActiveAndEnabled()) return false;
    // Exits caused by taking a collider out reach only objects that stay; objects being torn down
    // at the end of the frame (or a whole scene being unloaded) hear nothing.
    if (removal && (b.IsMarkedForDestroy() || b.gameObject()->IsMarkedForDestroy())) return false;
    return true;
}

}  // namespace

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
    for (const PairRef r : _dispatching)
        if (Valid(r)) _pairs[r.index].marked = false;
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
    const Behaviour::ContactCallback callback =
        trigger ? (enter ? Behaviour::TRIGGER_ENTER : Behaviour::TRIGGER_EXIT)
                : (enter ? Behaviour::COLLISION_ENTER : Behaviour::COLLISION_EXIT);
    Ref<Collider2D> selfRef(self), otherRef(other);
    GameObject* receivers[2] = {self->gameObject(), nullptr};
    if (selfBody && selfBody->gameObject() != self->gameObject()) receivers[1] = selfBody->gameObject();
    for (GameObject* target : receivers) {
        if (!target) continue;
        Ref<GameObject> guard(target);
        for (size_t k = 0; guard && k < target->components().size(); ++k) {
            Component* comp = target->components()[k].get();
            // A drawn line carries hundreds of colliders; only behaviours that take the call count.
            if (!comp->IsBehaviour() || !static_cast<Behaviour*>(comp)->TakesContact(callback)) continue;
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
