/*
 * Builds the running game in one constructor and takes it down in one destructor. The engine comes
 * first, then the type registry is filled, then the modules are added, with the render backend
 * picked from the options. The engine owns the modules, and the runtime keeps plain pointers to
 * three of them, valid only as long as the engine lives. Two static hooks join layers that do not
 * call each other directly: vibration to the main camera's shake, and the pointer state to the UI
 * event system.
 */
#include "game/shell/GameRuntime.h"

#include "game/core/CoreTypes.h"
#include "game/levelobjects/activation/ActivationTypes.h"
#include "game/levelobjects/beams/BeamsTypes.h"
#include "game/levelobjects/creatures/CreaturesTypes.h"
#include "game/levelobjects/effects/EffectsTypes.h"
#include "game/levelobjects/explosives/ExplosivesTypes.h"
#include "game/levelobjects/movers/MoversTypes.h"
#include "game/levelobjects/projectiles/ProjectilesTypes.h"
#include "game/shell/ShellTypes.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioTypes.h"
#include "platform/device/Share.h"
#include "platform/device/Vibrator.h"
#include "platform/engine/Reflection.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SdlWindowBackend.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/UiTypes.h"
#include "sdk/ads/AdsTypes.h"
#include "sdk/services/ServicesTypes.h"

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    engine::RegisterTweenTypes();
    RegisterAdsTypes();
    RegisterServicesTypes();
    RegisterCoreTypes();
    RegisterShellTypes();
    RegisterActivationTypes();
    RegisterMoversTypes();
    RegisterProjectilesTypes();
    RegisterExplosivesTypes();
    RegisterCreaturesTypes();
    RegisterEffectsTypes();
    RegisterBeamsTypes();
}

namespace {
// The sizes go to whichever backend is made, so a run without display still has a screen of, by
// default, 1080 by 1920.
std::unique_ptr<engine::RenderBackend> MakeBackend(const GameRuntimeOptions& o) {
    switch (o.display) {
        case DisplayMode::Window: {
            engine::WindowConfig config;
            config.screenWidth = o.screenWidth;
            config.screenHeight = o.screenHeight;
            return std::make_unique<engine::SdlWindowBackend>(config);
        }
        case DisplayMode::Offscreen: return std::make_unique<engine::OffscreenBackend>(o.screenWidth, o.screenHeight);
        // Leaves the switch for the null backend below, which also serves as the result for a
        // value outside the enum.
        case DisplayMode::None: break;
    }
    return std::make_unique<engine::NullBackend>(o.screenWidth, o.screenHeight);
}
}  // namespace

GameRuntime::GameRuntime(const GameRuntimeOptions& options) {
    _engine = std::make_unique<engine::Engine>(engine::EngineConfig{options.assetsDir});
    RegisterGameTypes();
    // Module order is frame order within each hook: the pointer is sampled first.
    _input = _engine->AddModule(std::make_unique<engine::InputModule>());
    engine::InstallPhysics(*_engine);
    engine::InstallTweens(*_engine);
    _audio = _engine->AddModule(std::make_unique<engine::AudioModule>(
        options.sound ? engine::AudioOutput::Device : engine::AudioOutput::Silent));
    _render = engine::InstallRender(*_engine, MakeBackend(options));
    engine::Vibrator::SetShakeHook([](float seconds, float magnitude) { engine::Camera::ShakeMain(seconds, magnitude); });
    // The event system pulls the pointer through this function, so the input module must have
    // sampled it earlier in the frame.
    engine::EventSystem::SetPointerFeed([] {
        const engine::PointerState& p = engine::Input::pointer();
        return engine::EventSystem::PointerFrame{p.position, p.pressedThisFrame, p.releasedThisFrame, p.held};
    });
}

GameRuntime::~GameRuntime() {
    // The hooks are static and would outlive this object. They are cleared before the engine goes,
    // so neither can reach the camera or input during teardown.
    engine::Vibrator::SetShakeHook(nullptr);
    engine::EventSystem::SetPointerFeed(nullptr);
    // From here the module pointers dangle; nothing may use them afterwards.
    _engine.reset();
}
