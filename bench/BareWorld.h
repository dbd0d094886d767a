// A bare Box2D world that follows the engine's: before each of the engine's steps it is brought to
// the same bodies, fixtures and body states (poses, velocities, sleep, types, masses), and then
// stepped on its own, without the engine's contact listener, contact filter or transforms. The
// layer matrix becomes category and mask bits, so the same pairs collide. What it cannot see are
// forces applied for the coming step; the state it takes before every step keeps it from drifting.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace bench {

class BareWorld {
public:
    BareWorld();
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    // Makes this world hold what `source` holds now: bodies and fixtures the engine created since
    // the last call are created here in the same order, the ones it destroyed are destroyed, and
    // every body takes the source body's state.
    void Mirror(const b2World& source);
    void Step(float dt);

    b2World& world() { return _world; }
    // Bodies whose pose had drifted from the source's and were put back, in the last Mirror.
    int corrections() const { return _corrections; }
    // Time the last Mirror spent in the Box2D calls a program of its own would make as well: bodies
    // and fixtures created and destroyed, types, masses and filters changed. Poses and velocities
    // taken over from the source are not counted.
    double changeSeconds() const { return _changeSeconds; }
    // Fixtures on a layer the category bits cannot express (16 and above), ever.
    int unmappedLayers() const { return _unmappedLayers; }

private:
    struct FixtureCopy {
        const b2Fixture* from = nullptr;
        b2Fixture* to = nullptr;
        int layer = -1;
    };
    struct BodyCopy {
        const b2Body* from = nullptr;
        std::uintptr_t user = 0;
        b2Body* to = nullptr;
        std::vector<FixtureCopy> fixtures;  // in the source body's list order
    };

    BodyCopy MakeBody(const b2Body& from);
    void MirrorFixtures(BodyCopy& copy);
    FixtureCopy MakeFixture(b2Body& to, const b2Fixture& from);
    void SyncFixture(FixtureCopy& copy);
    void SyncBody(BodyCopy& copy);
    b2Filter FilterFor(int layer);

    b2World _world;
    std::vector<BodyCopy> _bodies;  // in the source world's list order
    std::vector<BodyCopy> _scratch;
    std::vector<const b2Body*> _sourceBodies;
    std::vector<const b2Fixture*> _sourceFixtures;
    int _corrections = 0;
    int _unmappedLayers = 0;
    double _changeSeconds = 0;
};

}  // namespace bench
