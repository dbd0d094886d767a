// A small level for the creature tests: project settings with the tags and layers these objects
// test, physics and tweens installed, the registries filled, and helpers to build bodies, raise
// the finished-line event and run frames of a fixed length.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/core/LinesDrawer.h"
#include "game/core/LevelRandom.h"
#include "game/levelobjects/creatures/CreaturesTypes.h"
#include "game/levelobjects/effects/EffectsTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "support/PhysicsBuilders.h"
#include "support/TempDir.h"

namespace creaturestest {

using namespace engine;

inline constexpr float FRAME = 0.02f;

class CreatureScene : public ::testing::Test, protected testsupport::PhysicsBuilders {
protected:
    CreatureScene() : eng(MakeConfig(dir)) {
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        RegisterEffectsTypes();
        RegisterCreaturesTypes();
        InstallPhysics(eng);
        InstallTweens(eng);
        LevelRandom::Seed(12345);
    }
    ~CreatureScene() override {
        LevelRandom::SetSource(nullptr);
        Time::SetTimeScale(1);
    }

    static EngineConfig MakeConfig(const testsupport::TempDir& d) {
        d.Write("settings/project.json", R"({
            "tags": ["Untagged", "Player", "Arrow48", "Rocket76", "DangerTrigger"],
            "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
                       "LineDrawn", "CantDrawOver"],
            "fixedTimestep": 0.02,
            "gravity": [0, -9.81]
        })");
        EngineConfig c;
        c.assetsDir = d.path();
        return c;
    }

    GameObject* Make(const std::string& name, Vector2 position = {}, const std::string& tag = "Untagged") {
        GameObject* o = eng.CreateGameObject(name);
        o->transform()->SetPosition(position);
        o->tag = tag;
        return o;
    }
    // A static floor whose top is at `top`.
    GameObject* Ground(float top = 0, const std::string& name = "ground") {
        GameObject* g = Make(name, {0, top - 0.5f});
        Box(g, {20, 1});
        return g;
    }
    // A dynamic box dropped from `position` without gravity, moving at `velocity`.
    Rigidbody2D* Projectile(const std::string& name, Vector2 position, Vector2 velocity,
                            const std::string& tag = "Untagged") {
        GameObject* o = Make(name, position, tag);
        Rigidbody2D* rb = Body(o, RigidbodyType2D::Dynamic);
        rb->SetGravityScale(0);
        rb->SetVelocity(velocity);
        Box(o, {0.4f, 0.4f});
        return rb;
    }
    // Writes a template file into the test's resources folder.
    void WriteTemplate(const std::string& path, const std::string& json) {
        dir.Write("resources/" + path + ".json", json);
    }

    void Frames(int count, float dt = FRAME) {
        for (int i = 0; i < count; ++i) eng.Frame(dt);
    }
    static void FinishLine() { LinesDrawer::onCompleteDrawing.Invoke(); }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& o : eng.Objects()) n += o->name == name && !o->IsMarkedForDestroy();
        return n;
    }

    testsupport::TempDir dir;
    Engine eng;
};

}  // namespace creaturestest
