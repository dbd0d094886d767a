// Queries run on the flushed world. Box2D reports ray hits in no particular order and has no world
// shape cast, so the casts pick the nearest hit themselves and a circle cast tests each fixture.
#include "platform/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldShared.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

using physics_shared::ColliderOf;
using physics_shared::V2;

namespace {

// The world with its waiting changes applied, or null when there is none or when no collider is
// on the layers asked about (nothing could answer).
PhysicsWorld* ReadyWorld(LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return nullptr;
    w->Flush();
    return w->AnyColliderOn(mask) ? w : nullptr;
}

bool InMask(const Collider2D* c, LayerMask mask) { return c && mask.Contains(c->gameObject()->layer()); }

float ClampDistance(float d) { return std::isfinite(d) ? std::min(d, Physics2D::MAX_CAST_DISTANCE) : Physics2D::MAX_CAST_DISTANCE; }

RaycastHit2D MakeHit(Collider2D* c, Vector2 point, Vector2 normal, float distance, float length) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c->transform();
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.fraction = length > 0 ? distance / length : 0;
    return hit;
}

// Every fixture whose AABB overlaps the box, once per (fixture, child).
template <typename F>
void ForEachFixture(b2World& world, const b2AABB& box, F&& visit) {
    struct Query : b2QueryCallback {
        F* fn;
        bool ReportFixture(b2Fixture* f) override { return (*fn)(f); }
    } q;
    q.fn = &visit;
    world.QueryAABB(&q, box);
}

// Colliders that contain the point; casts from there ignore them. They are looked for when a cast
// first asks about a collider it could report: most casts meet nothing of the layers they look
// for, and the point usually lies in the shapes of a body near it (the end of a line being drawn).
class Containing {
public:
    void Begin(b2World& world, b2Vec2 p) {
        _world = &world;
        _point = p;
        _collected = false;
    }
    bool Has(const Collider2D* c) {
        if (!_collected) Collect();
        return std::find(_list.begin(), _list.end(), c) != _list.end();
    }

private:
    void Collect() {
        _collected = true;
        _list.clear();
        const b2Vec2 p = _point;
        b2AABB box;
        box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
        ForEachFixture(*_world, box, [&](b2Fixture* f) {
            Collider2D* c = ColliderOf(f);
            if (c && std::find(_list.begin(), _list.end(), c) == _list.end() && f->TestPoint(p))
                _list.push_back(c);
            return true;
        });
    }

    b2World* _world = nullptr;
    b2Vec2 _point;
    bool _collected = false;
    std::vector<Collider2D*> _list;
};

Containing& ContainingScratch() {
    static Containing s;
    return s;
}

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// What both ray casts start from: the flushed world, the cast cut to MAX_CAST_DISTANCE with its end
// points, and the colliders that contain the origin (a cast from inside one does not report it).
struct RaySetup {
    PhysicsWorld* world;
    float length;
    b2Vec2 from, to;
    Containing* inside;
};

// Nothing when no ray can hit: no world, a zero or non-finite direction, a distance that is not
// positive, or a non-finite origin (which Box2D would not survive).
std::optional<RaySetup> SetUpRay(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    PhysicsWorld* w = ReadyWorld(mask);
    const Vector2 dir = direction.normalized();
    if (!w || dir == Vector2() || !IsFinite(dir) || !(distance > 0) || !IsFinite(origin))
        return std::nullopt;
    RaySetup ray;
    ray.world = w;
    ray.length = ClampDistance(distance);
    ray.from = b2Vec2(origin.x, origin.y);
    ray.to = b2Vec2(origin.x + dir.x * ray.length, origin.y + dir.y * ray.length);
    Containing& inside = ContainingScratch();
    inside.Begin(w->world(), ray.from);
    ray.inside = &inside;
    return ray;
}

// What b2World::RayCast does, but a fixture whose collider is not on the layers asked for is passed
// over before its shape is tested, not after: a line being drawn casts from its own end through
// dozens of its own shapes. The tree sees the same answers (a fixture passed over leaves the ray as
// it was), so the same fixtures are reported in the same order.
void RayCastLayers(const b2World& world, b2RayCastCallback& callback, b2Vec2 from, b2Vec2 to, LayerMask mask) {
    struct Wrapper {
        const b2BroadPhase* broadPhase;
        b2RayCastCallback* callback;
        LayerMask mask;
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            b2Fixture* fixture = proxy->fixture;
            if (!InMask(ColliderOf(fixture), mask)) return -1;
            b2RayCastOutput output;
            if (!fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
            const float fraction = output.fraction;
            const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            return callback->ReportFixture(fixture, point, output.normal, fraction);
        }
    } wrapper{&world.GetContactManager().m_broadPhase, &callback, mask};
    b2RayCastInput input;
    input.maxFraction = 1.0f;
    input.p1 = from;
    input.p2 = to;
    wrapper.broadPhase->RayCast(&wrapper, input);
}

bool Overlaps(b2Fixture* f, int32 child, const b2CircleShape& circle) {
    return b2TestOverlap(&circle, 0, f->GetShape(), child, b2Transform(b2Vec2_zero, b2Rot(0)), f->GetBody()->GetTransform());
}

// Closest point of the fixture's surface to the point (the point itself when inside). Polygon skins
// are left out, so the point lies on the face as drawn.
b2Vec2 Closest(b2Fixture* f, int32 child, b2Vec2 point, float* gap) {
    b2CircleShape dot;
    dot.m_p = point;
    dot.m_radius = 0;
    b2DistanceInput in;
    in.proxyA.Set(&dot, 0);
    in.proxyB.Set(f->GetShape(), child);
    in.transformA.SetIdentity();
    in.transformB = f->GetBody()->GetTransform();
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    const float rounding = f->GetShape()->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0;
    b2Vec2 toward = point - out.pointB;
    const float len = toward.Normalize();
    *gap = std::max(0.0f, len - rounding);
    return len > rounding ? out.pointB + rounding * toward : point;
}

}  // namespace

LayerMask Physics2D::DefaultRaycastLayers() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) return w->defaultRaycastLayers();
    return LayerMask::DefaultRaycastLayers();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
    return Raycast(origin, direction, distance, DefaultRaycastLayers());
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    RaycastHit2D best;
    const std::optional<RaySetup> ray = SetUpRay(origin, direction, distance, mask);
    if (!ray) return best;

    struct Callback : b2RayCastCallback {
        LayerMask mask;
        Containing* inside;
        b2Fixture* fixture = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            Collider2D* c = ColliderOf(f);
            if (!InMask(c, mask) || inside->Has(c)) return -1;
            // Box2D reports hits in no particular order; clipping the ray keeps the nearest.
            fixture = f;
            point = p;
            normal = n;
            fraction = fr;
            return fr;
        }
    } cb;
    cb.mask = mask;
    cb.inside = ray->inside;
    RayCastLayers(ray->world->world(), cb, ray->from, ray->to, mask);
    if (!cb.fixture) return best;
    const float length = ray->length;
    return MakeHit(ColliderOf(cb.fixture), V2(cb.point), V2(cb.normal), cb.fraction * length, length);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    const std::optional<RaySetup> ray = SetUpRay(origin, direction, distance, mask);
    if (!ray) return hits;
    struct Callback : b2RayCastCallback {
        LayerMask mask;
        Containing* inside;
        float length;
        std::vector<RaycastHit2D>* hits;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            Collider2D* c = ColliderOf(f);
            if (!InMask(c, mask) || inside->Has(c)) return -1;
            for (auto& h : *hits) {
                if (h.collider != c) continue;
                if (fr * length < h.distance) h = MakeHit(c, V2(p), V2(n), fr * length, length);
                return 1;
            }
            hits->push_back(MakeHit(c, V2(p), V2(n), fr * length, length));
            return 1;
        }
    } cb;
    cb.mask = mask;
    cb.inside = ray->inside;
    cb.length = ray->length;
    cb.hits = &hits;
    RayCastLayers(ray->world->world(), cb, ray->from, ray->to, mask);
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, LayerMask mask) {
    return Raycast(start, end - start, (end - start).magnitude(), mask);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance) {
    return CircleCast(origin, radius, direction, distance, DefaultRaycastLayers());
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask) {
    RaycastHit2D best;
    PhysicsWorld* w = ReadyWorld(mask);
    if (!w || !(radius >= 0) || !IsFinite(origin)) return best;
    const Vector2 dir = direction.normalized();
    const bool moving = dir != Vector2() && distance > 0;
    const float length = moving ? ClampDistance(distance) : 0;
    const b2Vec2 start(origin.x, origin.y);
    const b2Vec2 end(origin.x + dir.x * length, origin.y + dir.y * length);
    b2CircleShape circle;
    circle.m_p = start;
    circle.m_radius = radius;

    Containing& inside = ContainingScratch();
    if (moving) inside.Begin(w->world(), start);

    b2AABB box;
    box.lowerBound.Set(std::min(start.x, end.x) - radius, std::min(start.y, end.y) - radius);
    box.upperBound.Set(std::max(start.x, end.x) + radius, std::max(start.y, end.y) + radius);
    float bestDistance = std::numeric_limits<float>::max();
    float bestGap = std::numeric_limits<float>::max();
    ForEachFixture(w->world(), box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!InMask(c, mask)) return true;
        if (moving && inside.Has(c)) return true;
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            if (Overlaps(f, child, circle)) {
                // Touching at the start: distance 0; among several, the one nearest the centre.
                float gap = 0;
                const b2Vec2 near = Closest(f, child, start, &gap);
                if (bestDistance > 0 || gap < bestGap) {
                    b2Vec2 n = start - near;
                    if (n.Normalize() < b2_epsilon) n = moving ? b2Vec2(-dir.x, -dir.y) : b2Vec2_zero;
                    best = MakeHit(c, V2(near), V2(n), 0, length);
                    bestDistance = 0;
                    bestGap = gap;
                }
                continue;
            }
            if (!moving || bestDistance == 0) continue;
            b2ShapeCastInput in;
            in.proxyA.Set(f->GetShape(), child);
            in.transformA = f->GetBody()->GetTransform();
            in.proxyB.Set(&circle, 0);
            in.transformB.SetIdentity();
            in.translationB = end - start;
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in)) continue;
            const float d = out.lambda * length;
            if (d < bestDistance) {
                bestDistance = d;
                best = MakeHit(c, V2(out.point), V2(out.normal), d, length);
            }
        }
        return true;
    });
    return best;
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius) {
    return OverlapCircle(point, radius, DefaultRaycastLayers());
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, LayerMask mask) {
    return CircleCast(point, radius, Vector2(), 0, mask).collider;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, LayerMask mask) {
    std::vector<Collider2D*> out;
    PhysicsWorld* w = ReadyWorld(mask);
    if (!w || !(radius >= 0)) return out;
    b2CircleShape circle;
    circle.m_p.Set(point.x, point.y);
    circle.m_radius = radius;
    b2AABB box;
    box.lowerBound.Set(point.x - radius, point.y - radius);
    box.upperBound.Set(point.x + radius, point.y + radius);
    ForEachFixture(w->world(), box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!InMask(c, mask) || std::find(out.begin(), out.end(), c) != out.end()) return true;
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
            if (Overlaps(f, child, circle)) {
                out.push_back(c);
                break;
            }
        return true;
    });
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point) { return OverlapPoint(point, DefaultRaycastLayers()); }

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask mask) {
    PhysicsWorld* w = ReadyWorld(mask);
    if (!w) return nullptr;
    Collider2D* found = nullptr;
    const b2Vec2 p(point.x, point.y);
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    ForEachFixture(w->world(), box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (InMask(c, mask) && f->TestPoint(p)) {
            found = c;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, LayerMask mask) {
    std::vector<Collider2D*> out;
    PhysicsWorld* w = ReadyWorld(mask);
    if (!w) return out;
    const b2Vec2 p(point.x, point.y);
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    ForEachFixture(w->world(), box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (InMask(c, mask) && f->TestPoint(p) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        return true;
    });
    return out;
}

Vector2 Physics2D::gravity() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) return w->gravity();
    return ProjectSettings::Get().gravity;
}

void Physics2D::SetGravity(Vector2 g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    ProjectSettings::Get().SetLayersCollide(layerA, layerB, !ignore);
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !ProjectSettings::Get().LayersCollide(layerA, layerB);
}

}  // namespace engine
