// inkward: parses the command line, starts the game at its first scene and runs the window loop or
// the headless loop. The command line only chooses what opens after the loading screen and which
// finger plays; the scenes themselves run as they do for a player.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "game/core/DataPlayer.h"
#include "game/core/IW_GameManager.h"
#include "game/core/IW_GameUIControl.h"
#include "game/core/SceneNames.h"
#include "game/shell/GameRuntime.h"
#include "game/shell/IW_Loading.h"
#include "game/shell/IW_StartLoad.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/input/SdlPointerSource.h"
#include "platform/net/Reachability.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"
#include "platform/services/AdNetworkService.h"
#include "platform/services/ServiceThread.h"
#include "platform/services/ServicesConfig.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"

using engine::Vector2;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// A headless run without --seconds stops this long after its first level was decided (or after it
// reached the menu with no script to press anything there), or at the cap.
constexpr float SETTLE_AFTER_DECISION = 1.5f;
constexpr float HEADLESS_CAP_SECONDS = 120.0f;
// An autoplayed level that is still undecided after this much game time counts as undecided.
constexpr float AUTOPLAY_LEVEL_CAP_SECONDS = 40.0f;
// The first scene and the loading screen take about 5.5 s; a run that is not in the game by then
// has lost its way.
constexpr float AUTOPLAY_LOADING_CAP_SECONDS = 30.0f;

std::string JsonText(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A level played from a file is named by it: its number is only the session's.
void PrintResult(int level, const char* result, double seconds, const std::string& levelFile = {}) {
    const std::string file = levelFile.empty() ? std::string() : ",\"file\":" + JsonText(levelFile);
    std::printf("{\"event\":\"level_result\",\"level\":%d%s,\"result\":\"%s\",\"seconds\":%.2f}\n", level,
                file.c_str(), result, seconds);
    std::fflush(stdout);
}

void PrintSceneLoaded(const std::string& scene) {
    std::printf("{\"event\":\"scene_loaded\",\"scene\":%s}\n", JsonText(scene).c_str());
    std::fflush(stdout);
}

Vector2 WorldToScreen(Vector2 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return world;
    engine::Vector3 s = cam->WorldToScreenPoint(engine::Vector3(world.x, world.y, 0));
    return {s.x, s.y};
}

// Runs its action when the scope it lives in ends.
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> action) : _action(std::move(action)) {}
    ~ScopeExit() { _action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> _action;
};

// Tells the app about every scene the engine loads, in the frame it is loaded (after its objects
// were created, before their first frame).
class SceneWatch : public engine::EngineModule {
public:
    explicit SceneWatch(std::function<void(const std::string&)> onLoaded) : _onLoaded(std::move(onLoaded)) {}
    void OnSceneLoaded(const std::string& name) override { _onLoaded(name); }

private:
    std::function<void(const std::string&)> _onLoaded;
};

class App {
public:
    explicit App(const CommandLine& cl) : _cl(cl) {}

    int Run() {
        if (!SetUpData()) return 1;
        // Closing the store copies its WAL into the database file, so the file alone is complete
        // once the app has quit; it goes after the runtime, whose objects may still write settings.
        const ScopeExit closeStore([] { engine::KeyValueStore::CloseDefault(); });
        GameRuntimeOptions options;
        options.display = _cl.headless ? (_cl.screenshot.empty() ? DisplayMode::None : DisplayMode::Offscreen)
                                       : DisplayMode::Window;
        options.sound = !_cl.headless;
        GameRuntime runtime(options);
        _runtime = &runtime;
        // Only the last frame of a headless run is kept, so it alone is drawn: rasterizing every
        // frame made a screenshot run about a thousand times slower than one without.
        if (options.display == DisplayMode::Offscreen) runtime.render().SetDrawingEnabled(false);
        runtime.engine().AddModule(
            std::make_unique<SceneWatch>([this](const std::string& name) { OnSceneLoaded(name); }));
        // The handlers hold this app, so they go when the run ends, however the run ends.
        const auto decisions = IW_GameUIControl::onLevelDecided.Subscribe(
            [this](int level, bool won) { OnLevelDecided(level, won ? "won" : "lost"); });
        const auto skips =
            IW_GameUIControl::onLevelSkipped.Subscribe([this](int level) { OnLevelDecided(level, "skipped"); });
        const ScopeExit unsubscribe([decisions, skips] {
            IW_GameUIControl::onLevelDecided.Unsubscribe(decisions);
            IW_GameUIControl::onLevelSkipped.Unsubscribe(skips);
            IW_Loading::sceneAfterLoading.clear();
        });
        if (!_cl.levelFile.empty()) {
            // A level played from a file is for designing and testing: the player's progress stays.
            DataPlayer::KeepChangesInMemory();
            IW_GameManager::levelFileOverride = _cl.levelFile;
        } else if (_cl.level > 0 && _cl.level > IW_GameManager::LastLevel()) {
            std::fprintf(stderr, "inkward: there is no level %d (the levels are 1 to %d)\n", _cl.level,
                         IW_GameManager::LastLevel());
            return 1;
        }
        // A level file that does not load is refused before the loading screen, with the loader's
        // reasons, instead of after it.
        if (!_cl.levelFile.empty() && !engine::Resources::LoadFile(_cl.levelFile)) {
            std::fprintf(stderr, "inkward: the level file %s could not be played\n", _cl.levelFile.c_str());
            return 1;
        }
        if (!LoadScript()) return 1;
        if (_cl.level > 0) DataPlayer::SetLevelIndex(_cl.level);
        if (_cl.autoplayFrom > 0) DataPlayer::SetLevelIndex(FirstAutoplayLevel());
        if (OpensGame()) IW_Loading::sceneAfterLoading = SceneNames::GAME;
        // A finger that plays from a script has put the rating prompt away: it would take the stroke.
        if (Scripted()) DataPlayer::canShowrate = false;

        const std::string first = _cl.scene.empty() ? std::string(IW_StartLoad::FIRST_SCENE) : _cl.scene;
        if (!runtime.engine().LoadSceneNow(first)) return 1;
        if (!_cl.headless) {
            runtime.input().SetSource(
                std::make_unique<engine::SdlPointerSource>(engine::Screen::width(), engine::Screen::height()));
        }
        // A scene opened by name has no loading screen to wait for.
        if (!_cl.scene.empty()) StartScript();

        int status = 0;
        if (_cl.autoplayFrom > 0)
            status = Autoplay();
        else
            status = _cl.headless ? RunHeadless() : RunWindow();
        if (_failed) status = 1;
        if (!_cl.screenshot.empty()) {
            runtime.render().RenderNow();
            if (!runtime.render().SaveScreenshot(_cl.screenshot)) status = 1;
        }
        _runtime = nullptr;
        return status;
    }

private:
    bool Scripted() const { return _cl.hasDraw || !_cl.script.empty() || _cl.autoplayFrom > 0; }
    // The options that name a level to play open the game after loading instead of the menu; a
    // line to draw has nothing to draw in on the menu, so it plays the stored level.
    bool OpensGame() const {
        return _cl.level > 0 || !_cl.levelFile.empty() || _cl.autoplayFrom > 0 || _cl.hasDraw;
    }

    bool SetUpData() {
        if (!_cl.dataDir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(_cl.dataDir, ec);
            if (ec) {
                std::fprintf(stderr, "inkward: cannot use --data-dir %s: %s\n", _cl.dataDir.c_str(), ec.message().c_str());
                return false;
            }
            engine::AppDataFolder::SetRoot(std::filesystem::absolute(_cl.dataDir));
        }
        engine::KeyValueStore::SetDefaultPath((engine::AppDataFolder::Root() / "settings.db").string());
        if (!_cl.services.empty()) {
            auto config = engine::ServicesConfig::FromFile(_cl.services);
            engine::ServicesConfig::SetCurrent(config);
        } else {
            engine::ServicesConfig::SetCurrent(engine::ServicesConfig::FromDataFolder());
        }
        // The configuration plays the device's network state for demos and tests.
        if (!engine::ServicesConfig::Current().online)
            engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
        return true;
    }

    // The script is read before anything runs, so a bad one ends the run at once.
    bool LoadScript() {
        if (_cl.script.empty()) return true;
        std::string error;
        _script = engine::ScriptedPointerSource::FromFile(_cl.script, error);
        if (!_script) {
            std::fprintf(stderr, "inkward: %s\n", error.c_str());
            return false;
        }
        _script->SetWorldToScreen(WorldToScreen);
        return true;
    }

    // The script's time 0 is the first frame of the scene the loading screen hands over to (the menu
    // or the first level), so a script plays the same whatever the loading took.
    void StartScript() {
        if (_script) _runtime->input().SetSource(std::move(_script));
    }

    void OnSceneLoaded(const std::string& name) {
        if (_cl.headless) PrintSceneLoaded(name);
        if (name != IW_StartLoad::FIRST_SCENE && name != SceneNames::LOADING) StartScript();
        if (name == SceneNames::MAIN_MENU && _menuAt < 0) _menuAt = engine::Time::timeAsDouble();
        if (name != SceneNames::GAME) return;
        _levelStartedAt = engine::Time::timeAsDouble();
        _gameLoads++;
        if (Scripted()) DataPlayer::canShowrate = false;
        if (!LevelBuiltAsAsked()) {
            _failed = true;
            return;
        }
        if (_cl.hasDraw) {
            // The same finger again in every level the run opens, a replay included.
            auto* src = _runtime->input().SetSource(engine::ScriptedPointerSource::FromWorldPoints(_cl.draw));
            src->SetWorldToScreen(WorldToScreen);
        }
    }

    // A game scene whose level did not load ends a headless run (and any run of a level file) as a
    // failure; a player's window keeps the scene, as the game on a device would.
    bool LevelBuiltAsAsked() const {
        if (_cl.autoplayFrom > 0) return true;
        const BuiltLevel& built = IW_GameManager::lastBuilt;
        if (built.ok && built.level == built.requested) return true;
        if (!_cl.headless && _cl.levelFile.empty()) return true;
        // The reasons are logged where the level was loaded; a step back to the level before is not.
        if (built.ok) std::fprintf(stderr, "inkward: level %d could not be loaded\n", built.requested);
        return false;
    }

    void OnLevelDecided(int level, const char* result) {
        if (_firstDecisionAt < 0) _firstDecisionAt = engine::Time::timeAsDouble();
        _lastDecided = true;
        _lastDecidedAt = engine::Time::timeAsDouble();
        _lastWon = std::string(result) == "won";
        if (_cl.autoplayFrom > 0) return;  // autoplay reports each level itself
        PrintResult(level, result, engine::Time::timeAsDouble() - _levelStartedAt, _cl.levelFile);
    }

    // One frame as the headless loop runs it: the ad networks' threads are let finish what they
    // were handed first, so what they report back arrives in the same frame on every run.
    void HeadlessFrame() {
        engine::AdNetworkService::WaitIdle();
        engine::ServiceThread::WaitIdle();
        _runtime->engine().Frame(FRAME);
    }

    int RunHeadless() {
        const bool limited = _cl.seconds > 0;
        const double end = engine::Time::timeAsDouble() + (limited ? _cl.seconds : HEADLESS_CAP_SECONDS);
        while (engine::Time::timeAsDouble() + 1e-9 < end && !_failed) {
            HeadlessFrame();
            if (limited) continue;
            const double now = engine::Time::timeAsDouble();
            if (_firstDecisionAt >= 0 && now > _firstDecisionAt + SETTLE_AFTER_DECISION) break;
            // In the menu nothing happens unless a script presses something.
            if (_cl.script.empty() && _menuAt >= 0 && now > _menuAt + SETTLE_AFTER_DECISION) break;
        }
        return 0;
    }

    int RunWindow() {
        engine::Engine& eng = _runtime->engine();
        auto last = std::chrono::steady_clock::now();
        const double end = _cl.seconds > 0 ? engine::Time::timeAsDouble() + _cl.seconds : -1;
        for (;;) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) return 0;
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) return 0;
                if (const std::optional<bool> paused = PauseChange(e)) {
                    eng.SetApplicationPaused(*paused);
                    // An app in the background may be ended without notice.
                    if (*paused) engine::KeyValueStore::Default().Checkpoint();
                }
                _runtime->input().HandleEvent(e);
            }
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            eng.Frame(dt);
            if (end > 0 && engine::Time::timeAsDouble() >= end) return 0;
        }
    }

    // Going to the background (minimised on a desktop) and coming back.
    static std::optional<bool> PauseChange(const SDL_Event& e) {
        if (e.type == SDL_APP_WILLENTERBACKGROUND) return true;
        if (e.type == SDL_APP_DIDENTERFOREGROUND) return false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED) return true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED) return false;
        return std::nullopt;
    }

    static bool HasTemplate(int level) { return engine::Resources::Exists(IW_GameManager::LevelPath(level)); }

    // The level the loading screen opens: the first of the range that has a template.
    int FirstAutoplayLevel() const {
        for (int level = _cl.autoplayFrom; level <= _cl.autoplayTo; ++level)
            if (HasTemplate(level)) return level;
        return _cl.autoplayFrom;
    }

    // Frames until the game scene has loaded once more than `loadsBefore` times, or the cap.
    bool FramesUntilGameLoaded(int loadsBefore, float capSeconds) {
        const double end = engine::Time::timeAsDouble() + capSeconds;
        while (_gameLoads <= loadsBefore && engine::Time::timeAsDouble() < end) HeadlessFrame();
        return _gameLoads > loadsBefore;
    }

    int Autoplay() {
        engine::Engine& eng = _runtime->engine();
        int status = 0;
        bool passedLoading = false;
        for (int level = _cl.autoplayFrom; level <= _cl.autoplayTo; ++level) {
            // A level without its own template would be played as another one.
            if (!HasTemplate(level)) {
                engine::Log::Errorf("Level {} has no level template (\"{}\")", level, IW_GameManager::LevelPath(level));
                status = 1;
                PrintResult(level, "missing", 0);
                continue;
            }
            DataPlayer::SetLevelIndex(level);
            // The player being simulated plays on; the rating prompt would cover the level.
            DataPlayer::canShowrate = false;
            const int loads = _gameLoads;
            if (passedLoading) eng.LoadScene(SceneNames::GAME);
            if (!FramesUntilGameLoaded(loads, passedLoading ? 1.0f : AUTOPLAY_LOADING_CAP_SECONDS)) {
                engine::Log::Errorf("The game scene did not open for level {}", level);
                return 1;
            }
            passedLoading = true;
            _lastDecided = false;
            if (IW_GameManager::lastBuilt.level != level || !IW_GameManager::lastBuilt.ok) {
                status = 1;
                PrintResult(level, "missing", 0);
                continue;
            }
            HeadlessFrame();
            std::vector<Vector2> points = IW_GameUIControl::GuidePoints();
            if (points.size() < 2) {
                engine::Log::Errorf("Level {} has no guide line to draw", level);
                status = 1;
                PrintResult(level, "undecided", 0);
                continue;
            }
            auto* src = _runtime->input().SetSource(engine::ScriptedPointerSource::FromWorldPoints(points));
            src->SetWorldToScreen(WorldToScreen);
            const double end = engine::Time::timeAsDouble() + AUTOPLAY_LEVEL_CAP_SECONDS;
            while (!_lastDecided && engine::Time::timeAsDouble() < end) HeadlessFrame();
            const double seconds = (_lastDecided ? _lastDecidedAt : engine::Time::timeAsDouble()) - _levelStartedAt;
            PrintResult(level, !_lastDecided ? "undecided" : _lastWon ? "won" : "lost", seconds);
            _runtime->input().SetSource<engine::PointerSource>(nullptr);
        }
        return status;
    }

    const CommandLine& _cl;
    GameRuntime* _runtime = nullptr;
    std::unique_ptr<engine::ScriptedPointerSource> _script;
    double _levelStartedAt = 0;
    double _firstDecisionAt = -1;
    double _menuAt = -1;
    int _gameLoads = 0;
    bool _lastDecided = false;
    double _lastDecidedAt = 0;
    bool _lastWon = false;
    bool _failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "inkward: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl->headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
    }
    return App(*cl).Run();
}
