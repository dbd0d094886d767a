// A small physics scene for the tests: an engine with project settings written to a temporary
// folder (extra layers, one pair of layers that ignore each other), the physics module installed,
// helpers to build bodies and colliders, and a behaviour that records every contact it hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/PhysicsBuilders.h"
#include "support/TempDir.h"

namespace physicstest {

using namespace engine;

// Gives every test a fresh engine with physics installed and a known set of layers. The
// constructor writes the settings file, builds the engine on that folder, registers the component
// types and then installs the world. Tests add objects through the helpers and advance time with
// Steps, while contact callbacks append lines to one shared list that tests read through Take or
// Count. These layer numbers must equal the positions of the names in the settings' layer list,
// counted from 0: "LineDrawn" is entry 8 and "Ghost" entry 11.
constexpr int LINE_DRAWN = 8;
constexpr int CANT_DRAW_OVER = 9;
constexpr int HAZARD = 10;
constexpr int GHOST = 11;  // ignores HAZARD

// The list is static inside an inline function, so every test file that includes this header
// shares the same one. It outlives each scene and therefore has to be cleared between tests.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Records "<receiver> <kind> <other>" for each contact callback, e.g. "ball collision-enter ground".
class ContactLog : public Behaviour {
public:
    void OnCollisionEnter2D(const Collision2D& c) override {
        Record("collision-enter", c.collider);
        // Keeps a copy, so a test can examine the latest contact after the callback has returned.
        lastEnter = c;
        ++collisionEnters;
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        Record("collision-exit", c.collider);
        ++collisionExits;
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        Record("trigger-enter", &other);
        ++triggerEnters;
    }
    void OnTriggerExit2D(Collider2D& other) override {
        Record("trigger-exit", &other);
        ++triggerExits;
    }
    Collision2D lastEnter;
    int collisionEnters = 0, collisionExits = 0, triggerEnters = 0, triggerExits = 0;

private:
    void Record(const char* kind, Collider2D* other) {
        // The names are turned into text at once, so an entry can still be read after either
        // object has been destroyed.
        Events().push_back(gameObject()->name + " " + kind + " " + other->gameObject()->name);
    }
};

class PhysicsScene : public ::testing::Test, protected testsupport::PhysicsBuilders {
protected:
    // The folder must be ready before the engine is built from it, which holds because dir is
    // declared before eng and members are initialised in that order.
    PhysicsScene() : eng(MakeConfig(dir)) {
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        world = InstallPhysics(eng);
        Events().clear();
    }
    ~PhysicsScene() override { Events().clear(); }

    // Static, because it runs in the initialiser list before the engine member exists. It writes
    // the settings before returning the configuration that points to them.
    static EngineConfig MakeConfig(const testsupport::TempDir& d) {
        d.Write("settings/project.json", R"({
            "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
                       "LineDrawn", "CantDrawOver", "Hazard", "Ghost"],
            "ignoreCollisions": [["Ghost", "Hazard"]],
            "fixedTimestep": 0.02,
            "gravity": [0, -9.81]
        })");
        EngineConfig c;
        c.assetsDir = d.path();
        return c;
    }

    GameObject* Make(const std::string& name, Vector2 position, int layer = 0, Transform* parent = nullptr) {
        GameObject* o = eng.CreateGameObject(name, parent);
        // The position is set after the parent, so it is a world position even for a child object.
        o->transform()->SetPosition(position);
        o->SetLayer(layer);
        return o;
    }
    ContactLog* Listen(GameObject* o) { return o->AddComponent<ContactLog>(); }
    // A static floor whose top is at y = 0.
    GameObject* Ground(const std::string& name = "ground", float width = 20) {
        GameObject* g = Make(name, {0, -0.5f});
        Box(g, {width, 1});
        return g;
    }
    void Steps(int n) {
        // A frame lasts exactly the 0.02 s of the configured fixed timestep, so n frames stand for
        // n physics steps, and 50 of them make one second.
        for (int i = 0; i < n; ++i) eng.Frame(0.02f);
    }
    // Returns the events so far and leaves the list empty, so the next call gives only what
    // happened since.
    static std::vector<std::string> Take() { return std::exchange(Events(), {}); }
    // Counts whole lines that match exactly, and leaves the list as it is.
    int Count(const std::string& event) const {
        int n = 0;
        for (auto& e : Events()) n += e == event;
        return n;
    }

    // Must stay above the engine: it is then created first and destroyed last, so the folder
    // exists for as long as the engine does.
    testsupport::TempDir dir;
    Engine eng;
    PhysicsWorld* world = nullptr;
};

}  // namespace physicstest
