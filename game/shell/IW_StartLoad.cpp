#include "game/shell/IW_StartLoad.h"

#include "game/core/SceneNames.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweens.h"

void IW_StartLoad::Start() {
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    // Real time: the start-up must not wait on the game's time scale.
    engine::Tweens::DelayedCall(this, LOAD_DELAY_SECONDS,
                                [] { engine::Engine::Current().LoadSceneAsync(SceneNames::LOADING); });
}
