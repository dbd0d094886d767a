// The game's older attribution component: when a scene holds it, it starts the attribution service
// with the game's own app token and tracks the level events by the tokens set in that scene.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

enum class TypeTrack { Start = 0, Passed = 1, Failed = 2 };

class IW3_AdjustTrack : public engine::Behaviour {
public:
    // The last created component.
    static inline engine::Ref<IW3_AdjustTrack> Instance;

    std::string t_levelStart;
    std::string t_levelPassed;
    std::string t_levelFailed;

    void Awake() override;
    bool UsesFrameCallbacks() const override { return false; }

    void StartADTracking(TypeTrack typeTrack);
    // Tracks the token as it is; the service itself refuses an empty one.
    void TrackWithToken(const std::string& myToken);
};
