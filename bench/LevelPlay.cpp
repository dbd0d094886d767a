/*
 * Brings one level up in a runtime of its own and lets the caller advance it frame by frame. The
 * constructor does the set-up in a fixed order and sets _ok last, so after an early return Frame
 * refuses to run. During play an event handler stores the outcome, which Frame checks before it
 * starts another frame.
 */
#include "bench/LevelPlay.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "game/core/DataPlayer.h"
#include "game/core/IW_GameManager.h"
#include "game/core/IW_GameUIControl.h"
#include "game/core/SceneNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/net/Reachability.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/services/ServicesConfig.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"

namespace bench {

namespace {

// Looks up the main camera on each call instead of keeping a pointer; without one the world point
// comes back unchanged.
engine::Vector2 WorldToScreen(engine::Vector2 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return world;
    const engine::Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

}  // namespace

void PrepareGameProcess() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // The final 0 leaves a driver already set in the environment in place.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    std::string folder = (std::filesystem::temp_directory_path() / "inkward-bench-XXXXXX").string();
    // mkdtemp fills in the X's within the string itself; the root changes only if the folder was
    // created.
    if (mkdtemp(folder.data())) engine::AppDataFolder::SetRoot(folder);
    engine::KeyValueStore::SetDefaultPath(":memory:");
    engine::ServicesConfig services;
    services.online = false;
    engine::ServicesConfig::SetCurrent(services);
    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
}

std::vector<int> ExistingLevels() {
    static const std::regex name(R"(Level([1-9]\d*)\.json)");
    std::vector<int> levels;
    std::error_code ec;
    // With the error code, a folder that can't be opened gives an empty list instead of an
    // exception.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(INKWARD_ASSETS_DIR) + "/resources/gamelevels", ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) levels.push_back(std::stoi(m[1]));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

LevelPlay::LevelPlay(int level) : _level(level) {
    PrepareGameProcess();
    _runtime = std::make_unique<GameRuntime>();
    _physics = _runtime->engine().GetModule<engine::PhysicsWorld>();
    // Only the first decision counts. The handler captures this, so it must be unsubscribed before
    // the object goes.
    _subscription = IW_GameUIControl::onLevelDecided.Subscribe([this](int, bool won) {
        if (_decided) return;
        _decided = true;
        _won = won;
    });
    DataPlayer::SetLevelIndex(level);
    DataPlayer::canShowrate = false;
    // Cleared so that the check after loading can't pass on what an earlier play left behind.
    IW_GameManager::lastBuilt = {};
    engine::Engine& eng = _runtime->engine();
    if (!eng.LoadSceneNow(SceneNames::GAME) || !IW_GameManager::lastBuilt.ok ||
        IW_GameManager::lastBuilt.level != level)
        return;
    _startedAt = engine::Time::timeAsDouble();
    eng.Frame(FRAME);
    const std::vector<engine::Vector2> guide = IW_GameUIControl::GuidePoints();
    if (guide.size() < 2) return;
    _finger = _runtime->input().SetSource(engine::ScriptedPointerSource::FromWorldPoints(guide));
    _finger->SetWorldToScreen(WorldToScreen);
    _ok = true;
}

LevelPlay::~LevelPlay() {
    IW_GameUIControl::onLevelDecided.Unsubscribe(_subscription);
    _runtime.reset();
}

bool LevelPlay::Frame() {
    // The frame that decides the level still returns true; the next call returns false.
    if (!_ok || _decided || engine::Time::timeAsDouble() - _startedAt > CAP_SECONDS) return false;
    _runtime->engine().Frame(FRAME);
    ++_frames;
    if (!_released && _finger->finished()) _released = true;
    return true;
}

}  // namespace bench
