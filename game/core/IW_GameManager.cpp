// The level is created while the scene is still being built, so every level component has been
// created before any component's first frame.
#include "game/core/IW_GameManager.h"

#include <fmt/format.h>

#include "game/core/DataPlayer.h"
#include "game/core/LevelRandom.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

std::string IW_GameManager::LevelPath(int level) {
    return fmt::format(LEVEL_PATH_FORMAT, level);
}

int IW_GameManager::LastLevel() {
    int last = 0;
    while (last < MAX_LEVEL && engine::Resources::Exists(LevelPath(last + 1))) ++last;
    return last;
}

int IW_GameManager::PlayableStoredLevel() {
    const int stored = DataPlayer::GetLevelIndex();
    const int last = LastLevel();
    if (last == 0 || (stored >= 1 && stored <= last)) return stored;
    const int level = stored < 1 ? 1 : last;
    engine::Log::Errorf("Stored level {} has no level template (the levels are 1 to {}); playing level {}",
                        stored, last, level);
    DataPlayer::SetLevelIndex(level);
    return level;
}

void IW_GameManager::Awake() {
    lastBuilt = {};
    // Every level, and every replay of it, draws the same random numbers whatever was played
    // before: a line that holds once holds again, and the guide line a hint draws wins as it did
    // when the level was checked.
    LevelRandom::Restart();
    if (!levelFileOverride.empty()) {
        auto templ = engine::Resources::LoadFile(levelFileOverride);
        if (!templ || !engine::Instantiate(*templ))
            engine::Log::Errorf("The level file \"{}\" could not be played", levelFileOverride);
        else
            lastBuilt = {true, DataPlayer::GetLevelIndex(), true, DataPlayer::GetLevelIndex()};
        _cameraFitted = FitCamera();
        return;
    }
    const int level = PlayableStoredLevel();
    lastBuilt.requested = level;
    if (CreateLevel(level)) {
        lastBuilt = {true, level, false, level};
        _cameraFitted = FitCamera();
        return;
    }
    // The level's components read the level number while they are created.
    DataPlayer::SetLevelIndex(level - 1);
    if (level > 1 && CreateLevel(level - 1)) {
        lastBuilt = {true, level - 1, false, level};
    } else {
        // Stepping back further on every start would walk the stored progress down a level per
        // launch; keep the player's level and leave the scene without a level instead.
        DataPlayer::SetLevelIndex(level);
        engine::Log::Errorf(
            "No level template for level {} nor for level {} (\"{}\"); the scene has no level", level,
            level - 1, LevelPath(level - 1));
    }
    _cameraFitted = FitCamera();
}

void IW_GameManager::Start() {
    if (!_cameraFitted) _cameraFitted = FitCamera();
}

bool IW_GameManager::CreateLevel(int level) {
    auto templ = engine::Resources::Load(LevelPath(level));
    return templ && engine::Instantiate(*templ) != nullptr;
}

bool IW_GameManager::FitCamera() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    camera->orthographicSize = height / width * REFERENCE_WIDTH_PIXELS / PIXELS_PER_UNIT;
    return true;
}
