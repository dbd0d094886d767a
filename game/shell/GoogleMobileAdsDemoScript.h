// Shows an app-open ad when the player comes back to the app after at least 10 seconds away.
#pragma once

#include <string>

#include "game/shell/ShowAoaController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class GoogleMobileAdsDemoScript : public engine::Behaviour {
public:
    static constexpr float MIN_SECONDS_AWAY = 10.0f;

    // Real seconds since start-up when the app was last paused and last resumed.
    float timeStartUp = 0;
    float timeOpenApp = 0;
    // Set from data.
    engine::Ref<ShowAoaController> showAoaController;
    std::string nameTarget;

    void OnApplicationPause(bool paused) override;
    bool UsesFrameCallbacks() const override { return false; }
};
