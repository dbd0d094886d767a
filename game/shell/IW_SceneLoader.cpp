// Scene changes asked for during play; they touch only the progress store and scene loading, so
// they work from any scene.
#include "game/shell/IW_SceneLoader.h"

#include "game/core/DataPlayer.h"
#include "game/core/SceneNames.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweens.h"

void IW_SceneLoader::Awake() {
    Instance = this;
}

void IW_SceneLoader::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void IW_SceneLoader::ReplayLevel() {
    ReplayLevelStatic();
}

void IW_SceneLoader::ReplayLevelStatic() {
    DataPlayer::canShowrate = false;
    // Tweens of the level being left must not run into the reloaded one.
    engine::Tweens::KillAll();
    engine::Engine::Current().LoadScene(SceneNames::GAME);
}

void IW_SceneLoader::SkipLevelTest() {
    DataPlayer::NextLevel();
    engine::Engine::Current().LoadScene(SceneNames::GAME);
}

void IW_SceneLoader::BackLevelTest() {
    if (DataPlayer::GetLevelIndex() == 1) return;
    DataPlayer::BackLevel();
    engine::Engine::Current().LoadScene(SceneNames::GAME);
}
