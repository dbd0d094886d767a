// A tiny level for level-object scenarios: project settings with the line's layer and the tags the
// hazards test, physics without gravity unless a test turns it on, tweens, the registries, and
// helpers to build bodies, colliders and a finished line. Frames are one fixed step long.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/core/LinesDrawer.h"
#include "game/levelobjects/activation/ActivationTypes.h"
#include "game/levelobjects/movers/MoversTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderTypes.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTypes.h"
#include "support/TempDir.h"

namespace levelobjects {

inline constexpr float STEP = 0.02f;
inline constexpr int LINE_DRAWN = 8;

class LevelObjectScene : public ::testing::Test {
protected:
    LevelObjectScene() : eng(Config(dir)) {
        engine::RegisterEngineTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterTweenTypes();
        engine::RegisterRenderTypes();
        RegisterActivationTypes();
        RegisterMoversTypes();
        engine::InstallPhysics(eng);
        engine::InstallTweens(eng);
        engine::Physics2D::SetGravity({0, 0});
        LinesDrawer::onCompleteDrawing.Clear();
    }
    ~LevelObjectScene() override {
        engine::Time::SetTimeScale(1);
        LinesDrawer::onCompleteDrawing.Clear();
    }

    static engine::EngineConfig Config(const testsupport::TempDir& d) {
        d.Write("settings/project.json", R"({
            "tags": ["Untagged", "Player", "ColCall", "StopVelocity"],
            "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
                       "LineDrawn", "CantDrawOver"],
            "fixedTimestep": 0.02,
            "gravity": [0, -9.81]
        })");
        engine::EngineConfig c;
        c.assetsDir = d.path();
        return c;
    }

    engine::GameObject* Make(const std::string& name, engine::Vector2 at = {}, int layer = 0) {
        engine::GameObject* o = eng.CreateGameObject(name);
        o->transform()->SetPosition(at);
        o->SetLayer(layer);
        return o;
    }
    engine::Rigidbody2D* Body(engine::GameObject* o, engine::RigidbodyType2D type) {
        auto* rb = o->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    engine::BoxCollider2D* Box(engine::GameObject* o, engine::Vector2 size = {1, 1}, bool trigger = false) {
        auto* c = o->AddComponent<engine::BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    // A solid block on the line's layer standing in for the finished line (kinematic: it holds its
    // place when hit, and meets every dynamic body).
    engine::GameObject* LineBlock(engine::Vector2 at, engine::Vector2 size = {0.5f, 4},
                                  engine::RigidbodyType2D type = engine::RigidbodyType2D::Kinematic) {
        engine::GameObject* o = Make("Line", at, LINE_DRAWN);
        Body(o, type)->SetGravityScale(0);
        Box(o, size);
        return o;
    }
    // A dynamic body without gravity, the usual thing to run into a hazard.
    engine::Rigidbody2D* Ball(engine::GameObject* o, float radius = 0.25f) {
        auto* rb = Body(o, engine::RigidbodyType2D::Dynamic);
        rb->SetGravityScale(0);
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
        return rb;
    }
    // Builds a component from data the way level templates do; fails the test on load errors.
    engine::GameObject* FromData(const nlohmann::json& root) {
        auto t = engine::Resources::FromJson({{"name", "Test"}, {"root", root}}, "test");
        if (!t) {
            ADD_FAILURE() << "template did not load: " << root.dump();
            return nullptr;
        }
        return engine::Instantiate(*t);
    }

    void FinishLine() { LinesDrawer::onCompleteDrawing.Invoke(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Frame(STEP);
    }
    // Whole frames covering `seconds` of frame time.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / STEP + 0.5f)); }

    testsupport::TempDir dir;
    engine::Engine eng;
};

// The activation pattern, run for each registered type name that waits for the finished line: one
// subscription from the first frame on, none once the object is destroyed.
class ActivationPatternTest : public LevelObjectScene, public ::testing::WithParamInterface<const char*> {};

}  // namespace levelobjects
