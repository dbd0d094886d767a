// A small level for the hazard scenarios (projectiles, explosives, beams): project settings with
// the tags and layers the hazards test, small effect templates, the level controller and the sound
// manager on the silent recorder, physics without gravity unless a test turns it on, and helpers to
// build bodies, raise the finished-line event and run frames one physics step long.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/DataPlayer.h"
#include "game/core/IW_GameUIControl.h"
#include "game/core/LinesDrawer.h"
#include "game/levelobjects/beams/BeamsTypes.h"
#include "game/levelobjects/explosives/ExplosivesTypes.h"
#include "game/levelobjects/projectiles/ProjectilesTypes.h"
#include "game/shell/ShellTypes.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SilentAudio.h"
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
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTypes.h"
#include "support/TempDir.h"

namespace hazardtest {

using namespace engine;
using Json = nlohmann::json;

inline constexpr float STEP = 0.02f;
inline constexpr int LINE_DRAWN = 8;
inline constexpr int CAN_BOMB = 10;

// Names of the roots of the effect templates below, to count their copies.
inline constexpr const char* SHOT_FX = "ShotFx";
inline constexpr const char* DEATH_FX = "DeathFx";
inline constexpr const char* HIT_FX = "HitFx";

// The engine's surroundings, made before it and undone after it: settings, resources and sounds in
// a temporary assets folder, and a progress store of the test's own.
class HazardSandbox {
public:
    HazardSandbox(const testsupport::TempDir& assets, const testsupport::TempDir& data) {
        assets.Write("settings/project.json", R"({
            "tags": ["Untagged", "Player", "Box61", "Bullet61", "Ballon21", "Gai62", "Firebomb", "CanBomb"],
            "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
                       "LineDrawn", "CantDrawOver", "CanBomb"],
            "fixedTimestep": 0.02,
            "gravity": [0, -9.81]
        })");
        auto effect = [&](const std::string& path, const std::string& root) {
            assets.Write("resources/" + path + ".json",
                         Json{{"name", root}, {"root", {{"name", root}}}}.dump());
        };
        effect("gamefx/IW_bulletShotFx", SHOT_FX);
        effect("gamefx/IW_desvfx", DEATH_FX);
        effect("fx/Hit", HIT_FX);
        std::filesystem::create_directories(assets.File("audio"));
        for (const char* clip : {"win", "lose", "click", "bomb", "shot", "death", "music"})
            std::filesystem::copy_file(std::string(INKWARD_SOURCE_DIR) + "/assets/audio/" + clip + ".wav",
                                       assets.File(std::string("audio/") + clip + ".wav"));
        AudioClips::ClearCache();
        Resources::ClearCache();
        AppDataFolder::SetRoot(data.path());
        KeyValueStore::SetDefaultPath(data.File("settings.db"));
        DataPlayer::ResetForTests();
    }
    ~HazardSandbox() {
        DataPlayer::ResetForTests();
        KeyValueStore::CloseDefault();
        KeyValueStore::SetDefaultPath("");
        AppDataFolder::SetRoot("");
        AudioClips::ClearCache();
        Resources::ClearCache();
    }
    HazardSandbox(const HazardSandbox&) = delete;
    HazardSandbox& operator=(const HazardSandbox&) = delete;
};

class HazardScene : public ::testing::Test {
protected:
    HazardScene() : sandbox(assets, data), eng(EngineConfig{assets.path()}) {
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        RegisterTweenTypes();
        RegisterRenderTypes();
        RegisterAudioTypes();
        RegisterShellTypes();
        RegisterProjectilesTypes();
        RegisterExplosivesTypes();
        RegisterBeamsTypes();
        InstallPhysics(eng);
        InstallTweens(eng);
        audio = eng.AddModule(std::make_unique<AudioModule>(AudioOutput::Silent))->recorder();
        Physics2D::SetGravity({0, 0});
        LinesDrawer::onCompleteDrawing.Clear();
        FromData({{"name", "Audio"},
                  {"components",
                   {{{"type", "AudioSource"}, {"playOnAwake", false}},
                    {{"type", "AudioManage"}, {"source", {{"ref", "Audio"}}}}}}});
        eng.CreateGameObject("Level")->AddComponent<IW_GameUIControl>();
    }
    ~HazardScene() override {
        Time::SetTimeScale(1);
        LinesDrawer::onCompleteDrawing.Clear();
    }
    GameObject* Make(const std::string& name, Vector2 at = {}, const std::string& tag = "Untagged",
                     int layer = 0) {
        GameObject* o = eng.CreateGameObject(name);
        o->transform()->SetPosition(at);
        o->tag = tag;
        o->SetLayer(layer);
        return o;
    }
    Rigidbody2D* Body(GameObject* o, RigidbodyType2D type) {
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetGravityScale(0);
        return rb;
    }
    BoxCollider2D* Box(GameObject* o, Vector2 size = {1, 1}) {
        auto* c = o->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        return c;
    }
    // The character: a fixed block tagged "Player".
    GameObject* Character(Vector2 at, Vector2 size = {1, 1}) {
        GameObject* o = Make("Character", at, "Player");
        Box(o, size);
        return o;
    }
    // A block on the line's layer standing in for the finished line.
    GameObject* LineBlock(Vector2 at, Vector2 size = {0.5f, 4},
                          RigidbodyType2D type = RigidbodyType2D::Kinematic) {
        GameObject* o = Make("Line", at, "Untagged", LINE_DRAWN);
        Body(o, type);
        Box(o, size);
        return o;
    }
    // Builds an object from data the way level templates do; fails the test on load errors.
    GameObject* FromData(const Json& root) {
        auto t = Resources::FromJson({{"name", "Test"}, {"root", root}}, "test");
        if (!t) {
            ADD_FAILURE() << "template did not load: " << root.dump();
            return nullptr;
        }
        return Instantiate(*t);
    }

    static void FinishLine() { LinesDrawer::onCompleteDrawing.Invoke(); }
    // Objects subscribe before their first frame: the line is finished once the level has run one.
    void FinishLineAfterFirstFrame() {
        Frames(1);
        FinishLine();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Frame(STEP);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / STEP + 0.5f)); }

    // Objects of this name that are still in the level (not on their way out).
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& o : eng.Objects()) n += o->name == name && !o->IsMarkedForDestroy();
        return n;
    }
    GameObject* Find(const std::string& name) const {
        for (auto& o : eng.Objects())
            if (o->name == name && !o->IsMarkedForDestroy()) return o.get();
        return nullptr;
    }
    // As when the player leaves the level: the scene is replaced and its objects destroyed.
    void LeaveLevel() {
        assets.Write("scenes/Elsewhere.json", R"({"name": "Elsewhere", "objects": []})");
        ASSERT_TRUE(eng.LoadSceneNow("Elsewhere"));
    }
    // The activation pattern of a component of `type`: no subscription before its first frame, one
    // from then on, none once the level is left.
    void ExpectSubscribedWhileInTheLevel(const std::string& type) {
        const int before = LinesDrawer::onCompleteDrawing.Count();
        FromData({{"name", "Subject"}, {"components", {{{"type", "Rigidbody2D"}}, {{"type", type}}}}});
        EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), before) << type;
        Frames(1);
        EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), before + 1) << type;
        LeaveLevel();
        EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), 0) << type;
        FinishLine();
        Frames(1);
    }
    static bool Lost() { return IW_GameUIControl::Instance && IW_GameUIControl::Instance->wasPassPlay; }
    int Plays(const std::string& clip) const { return audio->PlayCount(clip); }

    testsupport::TempDir assets;
    testsupport::TempDir data;
    HazardSandbox sandbox;
    Engine eng;
    SilentAudio* audio = nullptr;
};

}  // namespace hazardtest
