// A tiny game world for the gameplay-core scenarios: assets and a data folder of the test's own,
// physics, tweens, silent audio, a scripted pointer and a main camera, and the service records
// cleared so level reports can be counted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/core/DataPlayer.h"
#include "game/core/IW_GameUIControl.h"
#include "game/core/LinesDrawer.h"
#include "game/shell/AudioManage.h"
#include "game/core/GameAnalytics.h"
#include "game/shell/ShellTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudio.h"
#include "platform/device/Vibrator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/services/AttributionService.h"
#include "platform/services/ServiceClock.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "sdk/services/FirebaseManager.h"
#include "sdk/services/MMPManager.h"
#include "support/TempDir.h"

namespace coretest {

// An exact binary frame length: 64 frames make one second of game time without rounding.
inline constexpr float FRAME = 1.0f / 64.0f;
inline constexpr int FRAMES_PER_SECOND = 64;

inline constexpr const char* PROJECT = R"({
  "tags": ["Untagged", "MainCamera", "Player", "DangerTrigger"],
  "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "LineDrawn", "CantDrawOver"]})";

inline constexpr int LAYER_UI = 5;
inline constexpr int LAYER_LINE_DRAWN = 6;
inline constexpr int LAYER_CANT_DRAW_OVER = 7;

// The death effect: one object, so its position and active state are easy to read.
inline constexpr const char* DEATH_EFFECT =
    R"({"name": "IW_desvfx", "root": {"name": "IW_desvfx", "position": [50, 50]}})";

class CoreSceneTest : public ::testing::Test {
protected:
    CoreSceneTest() {
        assets.Write("settings/project.json", PROJECT);
        assets.Write("resources/gamefx/IW_desvfx.json", DEATH_EFFECT);
        engine::AppDataFolder::SetRoot(data.path());
        engine::KeyValueStore::SetDefaultPath(data.File("settings.db"));
        DataPlayer::ResetForTests();
        engine::ServiceClock::SetSource([] { return std::int64_t{1700000000000}; });
        NimbrelFoundation::Firebase::FirebaseManager::ResetInstanceForTests();
        NimbrelFoundation::MMP::MMPManager::ResetInstanceForTests();
        engine::AttributionService::ClearRecentRecords();
        engine::Vibrator::ClearRecord();
        engine::Screen::SetResolution(engine::Screen::REFERENCE_WIDTH, engine::Screen::REFERENCE_HEIGHT);
        LinesDrawer::onCompleteDrawing.Clear();

        eng = std::make_unique<engine::Engine>(engine::EngineConfig{assets.path()});
        engine::RegisterEngineTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        RegisterShellTypes();
        RegisterCoreTypes();
        input = eng->AddModule(std::make_unique<engine::InputModule>());
        engine::InstallPhysics(*eng);
        engine::InstallTweens(*eng);
        audio = eng->AddModule(std::make_unique<engine::AudioModule>(engine::AudioOutput::Silent));
    }

    ~CoreSceneTest() override {
        eng.reset();
        LinesDrawer::onCompleteDrawing.Clear();
        DataPlayer::ResetForTests();
        engine::KeyValueStore::CloseDefault();
        engine::KeyValueStore::SetDefaultPath("");
        engine::AppDataFolder::SetRoot("");
        engine::ServiceClock::SetSource(nullptr);
        NimbrelFoundation::Firebase::FirebaseManager::ResetInstanceForTests();
        NimbrelFoundation::MMP::MMPManager::ResetInstanceForTests();
        engine::AttributionService::ClearRecentRecords();
        engine::Screen::SetResolution(engine::Screen::REFERENCE_WIDTH, engine::Screen::REFERENCE_HEIGHT);
    }

    engine::GameObject* Create(const std::string& name, engine::Vector2 position = {},
                               const std::string& tag = "Untagged", int layer = 0) {
        engine::GameObject* o = eng->CreateGameObject(name);
        o->tag = tag;
        o->SetLayer(layer);
        o->transform()->SetPosition({position.x, position.y, 0});
        return o;
    }

    // A UI element (a rect transform on the layer "UI").
    engine::GameObject* CreateUi(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::RectTransform::Create(name, parent)->gameObject();
    }

    // A camera at the origin showing 2 x 9.6 world units, as the game fits it on the reference screen.
    engine::Camera* CreateCamera() {
        engine::GameObject* o = Create("Main Camera", {}, "MainCamera");
        auto* camera = o->AddComponent<engine::Camera>();
        camera->orthographicSize = 9.6f;
        return camera;
    }

    // The persistent sound manager with one effect source; every clip is a silent one named after
    // its sound ("death" for the character's death).
    AudioManage* CreateAudioManager() {
        engine::GameObject* o = Create("AudioManager");
        auto made = std::make_unique<AudioManage>();
        AudioManage* manager = made.get();
        auto source = std::make_unique<engine::AudioSource>();
        source->playOnAwake = false;
        manager->source = source.get();
        o->AttachComponent(std::move(source));
        auto clip = [](const char* name) {
            return std::make_shared<engine::AudioClip>(name, "", 0.5f, 22050, 1);
        };
        manager->winSound = clip("win");
        manager->loseSound = clip("lose");
        manager->clickButtonSound = clip("click");
        manager->bombSound = clip("bomb");
        manager->daibacSound = clip("shot");
        manager->stickmanDie = clip("death");
        o->AttachComponent(std::move(made));
        return manager;
    }
    int DeathSounds() const { return audio->recorder()->PlayCount("death"); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) eng->Frame(FRAME);
    }

    // How often a level report with this attribution token went out.
    static int Reports(const char* token) {
        int n = 0;
        for (const auto& record : engine::AttributionService::RecentRecords())
            n += record.token == token ? 1 : 0;
        return n;
    }
    static int Passed() { return Reports(GameAnalytics::ADJUST_ET_LEVEL_PASSED); }
    static int Failed() { return Reports(GameAnalytics::ADJUST_ET_LEVEL_FAILED); }

    testsupport::TempDir assets;
    testsupport::TempDir data;
    std::unique_ptr<engine::Engine> eng;
    engine::InputModule* input = nullptr;
    engine::AudioModule* audio = nullptr;
};

}  // namespace coretest
