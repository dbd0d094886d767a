// inkward: parses the command line, starts the game and runs the window loop or the headless loop.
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
#include "platform/services/ServicesConfig.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "sdk/services/ServicesTypes.h"

using engine::Vector2;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// A headless run without --seconds stops this long after its level was decided, or at the cap.
constexpr float SETTLE_AFTER_DECISION = 1.5f;
constexpr float HEADLESS_CAP_SECONDS = 120.0f;
// An autoplayed level that is still undecided after this much game time counts as undecided.
constexpr float AUTOPLAY_LEVEL_CAP_SECONDS = 40.0f;

// A level played from a file is named by it: its number is only the session's.
void PrintResult(int level, const char* result, double seconds, const std::string& levelFile = {}) {
    const std::string file =
        levelFile.empty() ? std::string()
                          : ",\"file\":" + nlohmann::json(levelFile).dump(
                                               -1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::printf("{\"event\":\"level_result\",\"level\":%d%s,\"result\":\"%s\",\"seconds\":%.2f}\n", level,
                file.c_str(), result, seconds);
    std::fflush(stdout);
}

Vector2 WorldToScreen(Vector2 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return world;
    engine::Vector3 s = cam->WorldToScreenPoint(engine::Vector3(world.x, world.y, 0));
    return {s.x, s.y};
}

// The guide line of the running level: the world positions of the "Hint" object's children.
std::vector<Vector2> GuidePoints() {
    std::vector<Vector2> points;
    for (auto& o : engine::Engine::Current().Objects()) {
        if (o->name != "Hint" || o->IsMarkedForDestroy()) continue;
        for (engine::Transform* child : o->transform()->children()) points.push_back(child->position());
        break;
    }
    return points;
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

// The first decision of the level being played, as the level controller reports it.
struct LevelOutcome {
    bool decided = false;
    bool won = false;
    int level = 0;
    double at = 0;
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
        // Every run starts the SDK before its first scene, as the app's first scene does on a device.
        CreateSdkStartupObject();
        // The handler holds this app, so it goes when the run ends, however the run ends.
        const auto decisions = IW_GameUIControl::onLevelDecided.Subscribe([this](int level, bool won) {
            if (_outcome.decided) return;
            _outcome = {true, won, level, engine::Time::timeAsDouble()};
        });
        const ScopeExit unsubscribe([decisions] { IW_GameUIControl::onLevelDecided.Unsubscribe(decisions); });
        if (!_cl.levelFile.empty()) {
            // A level played from a file is for designing and testing: the player's progress stays.
            DataPlayer::KeepChangesInMemory();
            IW_GameManager::levelFileOverride = _cl.levelFile;
        } else if (_cl.level > 0 && _cl.level > IW_GameManager::LastLevel()) {
            std::fprintf(stderr, "inkward: there is no level %d (the levels are 1 to %d)\n", _cl.level,
                         IW_GameManager::LastLevel());
            return 1;
        }

        int status = 0;
        if (_cl.autoplayFrom > 0) {
            status = Autoplay();
        } else {
            if (_cl.level > 0) DataPlayer::SetLevelIndex(_cl.level);
            if (!StartLevel()) return 1;
            if (!LevelBuiltAsAsked()) return 1;
            if (!_cl.headless) {
                auto* sdl = runtime.input().SetSource(
                    std::make_unique<engine::SdlPointerSource>(engine::Screen::width(), engine::Screen::height()));
                (void)sdl;
            }
            if (!SetScriptedInput()) return 1;
            status = _cl.headless ? RunHeadless() : RunWindow();
        }
        if (!_cl.screenshot.empty()) {
            runtime.render().RenderNow();
            if (!runtime.render().SaveScreenshot(_cl.screenshot)) status = 1;
        }
        _runtime = nullptr;
        return status;
    }

private:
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

    bool StartLevel() {
        _outcome = {};
        IW_GameManager::lastBuilt = {};
        const std::string scene = _cl.scene.empty() ? std::string(SceneNames::GAME) : _cl.scene;
        if (!_runtime->engine().LoadSceneNow(scene)) return false;
        _levelStartedAt = engine::Time::timeAsDouble();
        return true;
    }

    // A game scene whose level did not load ends a headless run (and any run of a level file) as a
    // failure; a player's window keeps the scene, as the game on a device would.
    bool LevelBuiltAsAsked() const {
        if (!_cl.scene.empty()) return true;
        const BuiltLevel& built = IW_GameManager::lastBuilt;
        if (built.ok && built.level == built.requested) return true;
        if (!_cl.headless && _cl.levelFile.empty()) return true;
        // The reasons are logged where the level was loaded; a step back to the level before is not.
        if (built.ok) std::fprintf(stderr, "inkward: level %d could not be loaded\n", built.requested);
        return false;
    }

    bool SetScriptedInput() {
        if (_cl.hasDraw) {
            auto* src = _runtime->input().SetSource(engine::ScriptedPointerSource::FromWorldPoints(_cl.draw));
            src->SetWorldToScreen(WorldToScreen);
        } else if (!_cl.script.empty()) {
            std::string error;
            auto src = engine::ScriptedPointerSource::FromFile(_cl.script, error);
            if (!src) {
                std::fprintf(stderr, "inkward: %s\n", error.c_str());
                return false;
            }
            src->SetWorldToScreen(WorldToScreen);
            _runtime->input().SetSource(std::move(src));
        }
        return true;
    }

    void ReportIfDecided() {
        if (_outcome.decided && !_reported) {
            _reported = true;
            PrintResult(_outcome.level, _outcome.won ? "won" : "lost", _outcome.at - _levelStartedAt,
                        _cl.levelFile);
        }
    }

    int RunHeadless() {
        engine::Engine& eng = _runtime->engine();
        const bool limited = _cl.seconds > 0;
        const double end = engine::Time::timeAsDouble() + (limited ? _cl.seconds : HEADLESS_CAP_SECONDS);
        while (engine::Time::timeAsDouble() + 1e-9 < end) {
            eng.Frame(FRAME);
            ReportIfDecided();
            if (!limited && _outcome.decided && engine::Time::timeAsDouble() > _outcome.at + SETTLE_AFTER_DECISION) break;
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
            ReportIfDecided();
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

    int Autoplay() {
        engine::Engine& eng = _runtime->engine();
        int status = 0;
        for (int level = _cl.autoplayFrom; level <= _cl.autoplayTo; ++level) {
            // A level without its own template would be played as another one.
            if (!engine::Resources::Exists(IW_GameManager::LevelPath(level))) {
                engine::Log::Errorf("Level {} has no level template (\"{}\")", level,
                                    IW_GameManager::LevelPath(level));
                status = 1;
                PrintResult(level, "missing", 0);
                continue;
            }
            DataPlayer::SetLevelIndex(level);
            // The player being simulated plays on; the rating prompt would cover the level.
            DataPlayer::canShowrate = false;
            if (!StartLevel()) return 1;
            if (IW_GameManager::lastBuilt.level != level || !IW_GameManager::lastBuilt.ok) {
                status = 1;
                PrintResult(level, "missing", 0);
                continue;
            }
            eng.Frame(FRAME);
            std::vector<Vector2> points = GuidePoints();
            if (points.size() < 2) {
                engine::Log::Errorf("Level {} has no guide line to draw", level);
                status = 1;
                PrintResult(level, "undecided", 0);
                continue;
            }
            auto* src = _runtime->input().SetSource(engine::ScriptedPointerSource::FromWorldPoints(points));
            src->SetWorldToScreen(WorldToScreen);
            const double end = engine::Time::timeAsDouble() + AUTOPLAY_LEVEL_CAP_SECONDS;
            while (!_outcome.decided && engine::Time::timeAsDouble() < end) eng.Frame(FRAME);
            if (_outcome.decided) {
                PrintResult(level, _outcome.won ? "won" : "lost", _outcome.at - _levelStartedAt);
            } else {
                PrintResult(level, "undecided", engine::Time::timeAsDouble() - _levelStartedAt);
            }
            _runtime->input().SetSource<engine::PointerSource>(nullptr);
        }
        return status;
    }

    const CommandLine& _cl;
    GameRuntime* _runtime = nullptr;
    LevelOutcome _outcome;
    double _levelStartedAt = 0;
    bool _reported = false;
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
