/*
 * Keeps a second Box2D world in line with a source world that it only reads, so that the same
 * scene can be stepped without the engine around it. Mirror copies the world settings, matches
 * bodies and then fixtures by address against the copies it already holds, creates or destroys
 * what differs, and finally writes over any state that has drifted. Step then advances the copy by
 * itself. Along the way Mirror counts the poses it had to correct and adds up the time spent in
 * the costlier Box2D changes, so both can be told apart from the cost of stepping.
 */
#include "bench/BareWorld.h"

#include <chrono>

#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/physics/Collider2D.h"

namespace bench {

namespace {

constexpr int CATEGORY_BITS = 16;

// Box2D 2.4 reads user data through non-const members only.
std::uintptr_t UserOf(const b2Body& b) { return const_cast<b2Body&>(b).GetUserData().pointer; }
std::uintptr_t UserOf(const b2Fixture& f) { return const_cast<b2Fixture&>(f).GetUserData().pointer; }

// The fixture's user data is read as a Collider2D pointer, so a source fixture must carry either
// that or nothing. The result -1 stands for "no layer", which FilterFor turns into a filter for
// all categories.
int LayerOf(const b2Fixture& f) {
    const auto* collider = reinterpret_cast<const engine::Collider2D*>(UserOf(f));
    if (!collider || !collider->gameObject()) return -1;
    return collider->gameObject()->layer();
}

// Adds the time of its scope to a total.
class Timed {
public:
    // Holds a reference to the total, which must outlive the scope. Scopes adding to the same
    // total must not nest, or the inner time is counted twice; that is why callers of MakeFixture
    // and MakeBody open none around them.
    explicit Timed(double& total) : _total(total), _start(std::chrono::steady_clock::now()) {}
    ~Timed() { _total += std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count(); }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    double& _total;
    std::chrono::steady_clock::time_point _start;
};

// Compares exactly, without a tolerance, so even a difference in the last bit counts as drift.
bool SamePose(const b2Body& a, const b2Body& b) {
    const b2Transform& x = a.GetTransform();
    const b2Transform& y = b.GetTransform();
    return x.p.x == y.p.x && x.p.y == y.p.y && a.GetAngle() == b.GetAngle();
}

}  // namespace

// Gravity is a placeholder until the first Mirror takes over the source's.
BareWorld::BareWorld() : _world(b2Vec2(0, 0)) {}

// Translates the engine's layer matrix into Box2D's category and mask bits. Layer 3 gets category
// 0x0008, and if it collides with layers 0 and 3 only, its mask is 0x0009.
b2Filter BareWorld::FilterFor(int layer) {
    b2Filter filter;
    // A fixture without a collider (the engine's own helpers) meets everything, as the engine's
    // contact filter lets it.
    if (layer < 0) {
        filter.categoryBits = 0xFFFF;
        filter.maskBits = 0xFFFF;
        return filter;
    }
    // Box2D has 16 category bits, so layers from 16 up share the last one: layer 20 gets 0x8000,
    // the bit of layer 15. The counter goes up on each such call, not once per layer.
    if (layer >= CATEGORY_BITS) ++_unmappedLayers;
    const engine::ProjectSettings& settings = engine::ProjectSettings::Get();
    const int bit = layer < CATEGORY_BITS ? layer : CATEGORY_BITS - 1;
    filter.categoryBits = static_cast<uint16>(1u << bit);
    filter.maskBits = 0;
    // The mask is looked up with the real layer, even where the category bit is shared.
    for (int other = 0; other < CATEGORY_BITS; ++other)
        if (settings.LayersCollide(layer, other)) filter.maskBits |= static_cast<uint16>(1u << other);
    return filter;
}

// Passing the source's own shape is fine because CreateFixture clones it. The copy carries no user
// data; its link to the source is the from pointer.
BareWorld::FixtureCopy BareWorld::MakeFixture(b2Body& to, const b2Fixture& from) {
    b2FixtureDef def;
    def.shape = from.GetShape();
    def.friction = from.GetFriction();
    def.restitution = from.GetRestitution();
    def.restitutionThreshold = from.GetRestitutionThreshold();
    def.isSensor = from.IsSensor();
    // Masses are copied whole after the fixtures: a density here would recompute them per fixture.
    def.density = 0;
    FixtureCopy copy;
    copy.from = &from;
    copy.layer = LayerOf(from);
    def.filter = FilterFor(copy.layer);
    // Starts only here, so reading the source and building the filter are not counted.
    Timed timed(_changeSeconds);
    copy.to = to.CreateFixture(&def);
    return copy;
}

// Returns a body without fixtures or mass; MirrorFixtures and SyncBody supply them later in the
// same Mirror call.
BareWorld::BodyCopy BareWorld::MakeBody(const b2Body& from) {
    b2BodyDef def;
    def.type = from.GetType();
    def.position = from.GetPosition();
    def.angle = from.GetAngle();
    def.linearVelocity = from.GetLinearVelocity();
    def.angularVelocity = from.GetAngularVelocity();
    def.linearDamping = from.GetLinearDamping();
    def.angularDamping = from.GetAngularDamping();
    def.allowSleep = from.IsSleepingAllowed();
    def.awake = from.IsAwake();
    def.fixedRotation = from.IsFixedRotation();
    def.bullet = from.IsBullet();
    def.enabled = from.IsEnabled();
    def.gravityScale = from.GetGravityScale();
    BodyCopy copy;
    copy.from = &from;
    // Box2D allocates bodies from pools, so a new body can have the address of a destroyed one.
    // The user value kept here helps Mirror tell them apart.
    copy.user = UserOf(from);
    Timed timed(_changeSeconds);
    copy.to = _world.CreateBody(&def);
    return copy;
}

// Brings one body's fixture list to the source's content and order, then syncs each fixture's
// properties. When the addresses already match in order, nothing is created or destroyed.
void BareWorld::MirrorFixtures(BodyCopy& copy) {
    _sourceFixtures.clear();
    for (const b2Fixture* f = copy.from->GetFixtureList(); f; f = f->GetNext()) _sourceFixtures.push_back(f);
    const size_t n = _sourceFixtures.size();
    bool same = n == copy.fixtures.size();
    for (size_t i = 0; same && i < n; ++i) same = _sourceFixtures[i] == copy.fixtures[i].from;
    if (same) {
        for (FixtureCopy& f : copy.fixtures) SyncFixture(f);
        return;
    }
    // Box2D puts a new fixture at the head of its body's list: walking both lists from the tail, a
    // copy that does not match was destroyed in the source, and what is left at the head is new.
    std::vector<FixtureCopy> kept;
    kept.reserve(n);
    // Signed, because both run down to -1. Example, head first: the copy has B, A and the source
    // has C, B. A does not match B and is destroyed, B matches and is kept, and then no copy is
    // left, so C is made.
    long i = static_cast<long>(n) - 1, j = static_cast<long>(copy.fixtures.size()) - 1;
    while (i >= 0) {
        // The addresses are compared before anything is read through the copy's pointer, which
        // dangles once the source has destroyed that fixture.
        if (j >= 0 && copy.fixtures[static_cast<size_t>(j)].from == _sourceFixtures[static_cast<size_t>(i)] &&
            copy.fixtures[static_cast<size_t>(j)].from->GetType() == _sourceFixtures[static_cast<size_t>(i)]->GetType()) {
            kept.push_back(copy.fixtures[static_cast<size_t>(j)]);
            --i;
            --j;
        } else if (j >= 0) {
            Timed timed(_changeSeconds);
            copy.to->DestroyFixture(copy.fixtures[static_cast<size_t>(j)].to);
            --j;
        } else {
            kept.push_back(MakeFixture(*copy.to, *_sourceFixtures[static_cast<size_t>(i)]));
            --i;
        }
    }
    // The source's list is used up, so the copies left over have no counterpart; with an empty
    // source list that is all of them.
    for (; j >= 0; --j) {
        Timed timed(_changeSeconds);
        copy.to->DestroyFixture(copy.fixtures[static_cast<size_t>(j)].to);
    }
    // The walk gathered the fixtures from the tail, so they are reversed to get back to head-first
    // order, which the comparison at the top relies on.
    copy.fixtures.assign(kept.rbegin(), kept.rend());
    for (FixtureCopy& f : copy.fixtures) SyncFixture(f);
}

void BareWorld::SyncFixture(FixtureCopy& copy) {
    const b2Fixture& from = *copy.from;
    b2Fixture& to = *copy.to;
    if (to.IsSensor() != from.IsSensor()) to.SetSensor(from.IsSensor());
    if (to.GetFriction() != from.GetFriction()) to.SetFriction(from.GetFriction());
    if (to.GetRestitution() != from.GetRestitution()) to.SetRestitution(from.GetRestitution());
    const int layer = LayerOf(from);
    // The filter is rebuilt only when the layer changes, since setting it makes Box2D filter the
    // fixture's contacts again.
    if (layer != copy.layer) {
        copy.layer = layer;
        const b2Filter filter = FilterFor(layer);
        Timed timed(_changeSeconds);
        to.SetFilterData(filter);
    }
}

// The order of the steps matters. Changing the type or fixed rotation makes Box2D recompute the
// mass from densities, which are 0 here, so the mass is copied after them. SetMassData can shift
// the linear velocity along with the centre of mass, so velocities follow it. A nonzero velocity
// wakes the body and putting it to sleep clears its velocities, so the awake flag comes last.
void BareWorld::SyncBody(BodyCopy& copy) {
    const b2Body& from = *copy.from;
    b2Body& to = *copy.to;
    if (to.GetType() != from.GetType()) {
        Timed timed(_changeSeconds);
        to.SetType(from.GetType());
    }
    if (to.IsEnabled() != from.IsEnabled()) {
        Timed timed(_changeSeconds);
        to.SetEnabled(from.IsEnabled());
    }
    if (to.IsBullet() != from.IsBullet()) to.SetBullet(from.IsBullet());
    if (to.IsFixedRotation() != from.IsFixedRotation()) to.SetFixedRotation(from.IsFixedRotation());
    if (to.IsSleepingAllowed() != from.IsSleepingAllowed()) to.SetSleepingAllowed(from.IsSleepingAllowed());
    if (to.GetGravityScale() != from.GetGravityScale()) to.SetGravityScale(from.GetGravityScale());
    if (to.GetLinearDamping() != from.GetLinearDamping()) to.SetLinearDamping(from.GetLinearDamping());
    if (to.GetAngularDamping() != from.GetAngularDamping()) to.SetAngularDamping(from.GetAngularDamping());
    // Box2D ignores mass data set on bodies that are not dynamic, so only dynamic ones are
    // compared.
    if (from.GetType() == b2_dynamicBody &&
        (to.GetMass() != from.GetMass() || to.GetInertia() != from.GetInertia() ||
         to.GetLocalCenter().x != from.GetLocalCenter().x || to.GetLocalCenter().y != from.GetLocalCenter().y)) {
        b2MassData mass;
        from.GetMassData(&mass);
        Timed timed(_changeSeconds);
        to.SetMassData(&mass);
    }
    if (!SamePose(from, to)) {
        // Counts copies that ended up elsewhere than the source, whether through their own step or
        // because the source body was moved directly. A body just made starts at the source's pose
        // and is not counted.
        ++_corrections;
        to.SetTransform(from.GetPosition(), from.GetAngle());
    }
    const b2Vec2 v = from.GetLinearVelocity();
    if (to.GetLinearVelocity().x != v.x || to.GetLinearVelocity().y != v.y) to.SetLinearVelocity(v);
    if (to.GetAngularVelocity() != from.GetAngularVelocity()) to.SetAngularVelocity(from.GetAngularVelocity());
    if (to.IsAwake() != from.IsAwake()) to.SetAwake(from.IsAwake());
}

// Call it between steps: Box2D does not allow creating or destroying bodies while a world is
// stepping. Corrections and change time are for this call alone, while the count of unmapped
// layers is not reset here.
void BareWorld::Mirror(const b2World& source) {
    _corrections = 0;
    _changeSeconds = 0;
    if (_world.GetGravity().x != source.GetGravity().x || _world.GetGravity().y != source.GetGravity().y)
        _world.SetGravity(source.GetGravity());
    _world.SetAllowSleeping(source.GetAllowSleeping());
    _world.SetWarmStarting(source.GetWarmStarting());
    _world.SetContinuousPhysics(source.GetContinuousPhysics());
    _world.SetSubStepping(source.GetSubStepping());

    _sourceBodies.clear();
    for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext()) _sourceBodies.push_back(b);
    const size_t n = _sourceBodies.size();
    bool same = n == _bodies.size();
    for (size_t i = 0; same && i < n; ++i)
        same = _sourceBodies[i] == _bodies[i].from && UserOf(*_sourceBodies[i]) == _bodies[i].user;
    if (!same) {
        // The same walk as for fixtures: new bodies are at the head of the source's list.
        _scratch.clear();
        long i = static_cast<long>(n) - 1, j = static_cast<long>(_bodies.size()) - 1;
        while (i >= 0) {
            const b2Body* s = _sourceBodies[static_cast<size_t>(i)];
            if (j >= 0 && _bodies[static_cast<size_t>(j)].from == s && _bodies[static_cast<size_t>(j)].user == UserOf(*s)) {
                // Moving the entry takes its fixture copies along, so a surviving body keeps them.
                _scratch.push_back(std::move(_bodies[static_cast<size_t>(j)]));
                --i;
                --j;
            } else if (j >= 0) {
                Timed timed(_changeSeconds);
                // This destroys the body's fixtures too. The entry still points at them, but it is
                // dropped when the list is replaced below.
                _world.DestroyBody(_bodies[static_cast<size_t>(j)].to);
                --j;
            } else {
                _scratch.push_back(MakeBody(*s));
                --i;
            }
        }
        for (; j >= 0; --j) {
            Timed timed(_changeSeconds);
            _world.DestroyBody(_bodies[static_cast<size_t>(j)].to);
        }
        _bodies.assign(std::make_move_iterator(_scratch.rbegin()), std::make_move_iterator(_scratch.rend()));
    }
    // Fixtures go before body state: destroying one makes Box2D recompute the body's mass, and
    // changing a sensor flag wakes the body. SyncBody then puts both right.
    for (BodyCopy& body : _bodies) MirrorFixtures(body);
    for (BodyCopy& body : _bodies) SyncBody(body);
}

// Runs 8 velocity and 3 position iterations. For the next Mirror's corrections to show drift, dt
// has to be the step the source takes.
void BareWorld::Step(float dt) { _world.Step(dt, 8, 3); }

}  // namespace bench
