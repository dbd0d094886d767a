/*
 * Builds, once per run, the storage set-up and the running game that fuzz targets share. The data
 * folder is set first, then progress is kept in memory and an empty level file is named, and only
 * then is the runtime made and the game scene opened. Later calls get the same engine back.
 */
#include "fuzz/FuzzGame.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "fuzz/Fuzz.h"
#include "game/core/DataPlayer.h"
#include "game/core/IW_GameManager.h"
#include "game/core/SceneNames.h"
#include "game/shell/GameRuntime.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"

namespace fuzz {

void UseDataFolder() {
    static const bool done = [] {
        engine::AppDataFolder::SetRoot(DataFolder());
        engine::KeyValueStore::SetDefaultPath((std::filesystem::path(DataFolder()) / "settings.db").string());
        return true;
    }();
    (void)done;
}

namespace {
std::unique_ptr<GameRuntime> s_runtime;
}

engine::Engine& GameWorld() {
    static GameRuntime* runtime = [] {
        UseDataFolder();
        DataPlayer::KeepChangesInMemory();
        const std::string empty = (std::filesystem::path(DataFolder()) / "empty-level.json").string();
        std::ofstream(empty) << R"({"name": "Empty", "root": {"name": "Empty"}})";
        IW_GameManager::levelFileOverride = empty;
        GameRuntimeOptions options;
        options.assetsDir = INKWARD_SOURCE_DIR "/assets";
        s_runtime = std::make_unique<GameRuntime>(options);
        // Destroys the game in RunEndOfRun, ahead of static objects. The cached pointer dangles
        // from then on, so GameWorld must not be called afterwards.
        AtEndOfRun([] { s_runtime.reset(); });
        if (!s_runtime->engine().LoadSceneNow(SceneNames::GAME))
            Fail(__FILE__, __LINE__, "the game scene did not load");
        s_runtime->engine().Frame(FRAME);
        return s_runtime.get();
    }();
    return runtime->engine();
}

}  // namespace fuzz
