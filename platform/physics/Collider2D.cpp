/*
 * Keeps a collider's settings and passes their changes to the current PhysicsWorld, doing without
 * when there is none. Changes to the shapes set a flag and queue the collider until the world is
 * flushed, while friction and bounciness go straight to the live fixtures. Getters that depend on
 * fixtures or the attached body flush first, so they see waiting changes; the touching tests read
 * the world's pair records.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

Collider2D::~Collider2D() {
    // Normally OnDisable has taken the collider out already; this covers a collider freed without it.
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && _inWorld) w->RemoveCollider(*this, false);
}

void Collider2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && _inWorld) w->RemoveCollider(*this, true);
}

void Collider2D::Resync() {
    // Outside the world only the queueing is skipped; the caller's _rebuild or _extend flag stays
    // set.
    if (!_inWorld) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Queue(*this);
}

void Collider2D::MarkShapeChanged() {
    _rebuild = true;
    _reportedInvalid = false;
    Resync();
}

void Collider2D::MarkShapeExtended() {
    _extend = true;
    Resync();
}

bool Collider2D::UpdateShapes(ShapeBuilder&) { return false; }

void Collider2D::DestroyShapesFrom(size_t index) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->DestroyFixtures(*this, index);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    // Rebuilt rather than flipped in place: Box2D keeps a touching contact through a sensor flip
    // without telling, and the pair must end as one kind and begin as the other.
    MarkShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    if (offset == _offset) return;
    _offset = offset;
    MarkShapeChanged();
}

void Collider2D::SetDensity(float density) {
    if (density == _density) return;
    _density = density;
    // Density affects only mass, so the body is queued for a new mass and the fixtures stay.
    if (_attachedBody)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->QueueMass(*_attachedBody);
}

void Collider2D::SetFriction(float friction) {
    _friction = friction;
    // Only Box2D gets the clamped value: after SetFriction(-1) the fixtures have 0 while
    // friction() still returns -1.
    for (b2Fixture* f : _fixtures) f->SetFriction(std::max(friction, 0.0f));
}

void Collider2D::SetBounciness(float bounciness) {
    _bounciness = bounciness;
    for (b2Fixture* f : _fixtures) f->SetRestitution(std::max(bounciness, 0.0f));
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // A waiting change may alter which body carries the collider, so the stored pointer is read
    // after the flush.
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && _queued) w->Flush();
    return _attachedBody;
}

int Collider2D::shapeCount() const {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && _queued) w->Flush();
    return static_cast<int>(_fixtures.size());
}

Bounds Collider2D::bounds() const {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Flush();
    if (_fixtures.empty()) {
        Vector3 p = transform() ? transform()->position() : Vector3();
        return {Vector3(p.x, p.y, 0), Vector3()};
    }
    // The limits start inside out so that the first box replaces them all. Boxes spanning x 0 to 2
    // and 1 to 5 end as 0 and 5: centre 2.5, width 5.
    float lx = std::numeric_limits<float>::max(), ly = lx, hx = -lx, hy = -lx;
    for (b2Fixture* f : _fixtures) {
        const b2Shape* s = f->GetShape();
        for (int32 i = 0; i < s->GetChildCount(); ++i) {
            b2AABB box;
            s->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            lx = std::min(lx, box.lowerBound.x);
            ly = std::min(ly, box.lowerBound.y);
            hx = std::max(hx, box.upperBound.x);
            hy = std::max(hy, box.upperBound.y);
        }
    }
    return {Vector3((lx + hx) * 0.5f, (ly + hy) * 0.5f, 0), Vector3(hx - lx, hy - ly, 0)};
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Flush();
    const b2Vec2 p(point.x, point.y);
    for (b2Fixture* f : _fixtures)
        if (f->TestPoint(p)) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return false;
    int id = w->FindPair(this, &other);
    // A pair can be on record while nothing touches, so finding it is not enough.
    return id >= 0 && w->_pairs[id].touching > 0;
}

bool Collider2D::IsTouchingLayers(LayerMask mask) const {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return false;
    for (int id : _pairs) {
        const auto& p = w->_pairs[id];
        // This collider may be on either side of the pair.
        const Collider2D* other = p.a == this ? p.b : p.a;
        if (p.touching > 0 && mask.Contains(other->gameObject()->layer())) return true;
    }
    return false;
}

}  // namespace engine
