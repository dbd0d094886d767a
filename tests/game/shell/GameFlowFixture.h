// The whole game over the stand-in services, from its first scene, headless: the real scenes and
// levels, the SDK start-up the first scene carries, taps on the screen where a player would tap,
// and the analytics records the services wrote to analytics.jsonl in the data folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/core/DataPlayer.h"
#include "game/core/IW_GameUIControl.h"
#include "game/core/SceneNames.h"
#include "game/shell/GameRuntime.h"
#include "game/shell/IW_Loading.h"
#include "game/shell/IW_StartLoad.h"
#include "game/shell/ShowInterstitialController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/render/Camera.h"
#include "platform/services/AdNetworkService.h"
#include "platform/services/AdScreen.h"
#include "platform/services/ServiceThread.h"
#include "platform/ui/RectTransform.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/SdkServicesTest.h"

namespace shelltest {

// Notes the name of every scene the engine loads.
class SceneLog : public engine::EngineModule {
public:
    explicit SceneLog(std::vector<std::string>& names) : _names(names) {}
    void OnSceneLoaded(const std::string& name) override { _names.push_back(name); }

private:
    std::vector<std::string>& _names;
};

// A level decided in the run: "won", "lost" or "skipped".
struct Outcome {
    int level;
    std::string result;
    bool operator==(const Outcome&) const = default;
};

inline void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.level << ":" << o.result;
}

class GameFlowTest : public SdkServicesTest {
protected:
    static constexpr float STEP = 1.0f / 60.0f;

    GameFlowTest() {
        // Remote configuration and first-open dates read this clock: a fixed day, noon UTC.
        SetNow(1798200000000);
        DataPlayer::ResetForTests();
        NimbrelFoundation::Ads::AdsMediationController::ResetForTests();
        ShowInterstitialController::s_lastShown = 0;
        IW_Loading::sceneAfterLoading.clear();
    }
    ~GameFlowTest() override {
        Stop();
        IW_Loading::sceneAfterLoading.clear();
        ShowInterstitialController::s_lastShown = 0;
        DataPlayer::ResetForTests();
    }

    // Starts the app: the engine, then the first scene, as a device would.
    void Launch() {
        GameRuntimeOptions options;
        options.assetsDir = INKWARD_SOURCE_DIR "/assets";
        _runtime = std::make_unique<GameRuntime>(options);
        Eng().AddModule(std::make_unique<SceneLog>(scenes));
        _decided = IW_GameUIControl::onLevelDecided.Subscribe(
            [this](int level, bool won) { outcomes.push_back({level, won ? "won" : "lost"}); });
        _skipped = IW_GameUIControl::onLevelSkipped.Subscribe(
            [this](int level) { outcomes.push_back({level, "skipped"}); });
        ASSERT_TRUE(Eng().LoadSceneNow(IW_StartLoad::FIRST_SCENE));
    }
    // Ends the app as a player closing it would: everything persistent goes, the store stays.
    void Stop() {
        if (!_runtime) return;
        IW_GameUIControl::onLevelDecided.Unsubscribe(_decided);
        IW_GameUIControl::onLevelSkipped.Unsubscribe(_skipped);
        engine::AdNetworkService::WaitIdle();
        _runtime.reset();
        NimbrelFoundation::Ads::AdsMediationController::ResetForTests();
        ResetSingletons();
        // The outside services start afresh with the next process; the services configuration is
        // read again from the data folder unless the test sets one.
        ResetStandIns();
        DataPlayer::ResetForTests();
    }

    engine::Engine& Eng() { return _runtime->engine(); }
    std::string Scene() { return Eng().ActiveSceneName(); }
    void Frame() {
        engine::AdNetworkService::WaitIdle();
        engine::ServiceThread::WaitIdle();
        Eng().Frame(STEP);
    }
    // Frames until `done`, for at most `seconds` of the engine's real time.
    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
        while (!done()) {
            if (engine::Time::realtimeSinceStartupAsDouble() > end) return false;
            Frame();
        }
        return true;
    }
    void RunFor(double seconds) {
        FramesUntil([] { return false; }, seconds);
    }
    bool UntilScene(const std::string& name, double seconds) {
        return FramesUntil([&] { return Scene() == name; }, seconds);
    }

    // "Root/Child/…" among the active objects of every loaded scene.
    engine::GameObject* At(const std::string& path) {
        const size_t slash = path.find('/');
        engine::GameObject* root = Eng().Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        return o && o->activeInHierarchy();
    }
    // A finger down and up on the middle of the element, then a few frames.
    void Tap(const std::string& path) {
        engine::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        const engine::Vector2 at = static_cast<engine::RectTransform*>(o->transform())->GetScreenRect().center();
        std::vector<engine::PointerEvent> tap = {{engine::PointerEvent::Type::Down, 0.0, -1, at},
                                                 {engine::PointerEvent::Type::Up, 0.05, -1, at}};
        _runtime->input().SetSource(
            std::make_unique<engine::ScriptedPointerSource>(tap, engine::PointerSpace::Screen));
        RunFor(0.3);
    }
    // A finger drawing through these world points in the running level.
    void Draw(const std::vector<engine::Vector2>& points) {
        auto* source = _runtime->input().SetSource(engine::ScriptedPointerSource::FromWorldPoints(points));
        source->SetWorldToScreen([](engine::Vector2 world) {
            const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
            return engine::Vector2{screen.x, screen.y};
        });
    }

    // The event names in analytics.jsonl, in the order they were written; an impression names its
    // format and placement ("ad_impression/interstitial/level_fail").
    std::vector<std::string> LoggedEvents() const {
        std::vector<std::string> names;
        std::ifstream in(_folder.File("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            const auto record = nlohmann::json::parse(line, nullptr, false);
            if (!record.is_object() || record.value("type", "") != "event") continue;
            std::string name = record.value("name", "");
            if (name == "ad_impression" && record.contains("params") && record["params"].is_object())
                name += "/" + record["params"].value("ad_format", "") + "/" + record["params"].value("placement", "");
            names.push_back(name);
        }
        return names;
    }

    std::vector<Outcome> outcomes;
    std::vector<std::string> scenes;

    std::unique_ptr<GameRuntime> _runtime;

private:
    engine::Event<int, bool>::Id _decided{};
    engine::Event<int>::Id _skipped{};
};


}  // namespace shelltest
