// The first scene's component: sets the frame rate and, a moment later, starts loading the
// loading screen, so the start-up objects of the first scene are up before it.
#pragma once

#include "platform/engine/Component.h"

class IW_StartLoad : public engine::Behaviour {
public:
    // The scene every run of the app begins with.
    static constexpr const char* FIRST_SCENE = "Start";
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr float LOAD_DELAY_SECONDS = 0.25f;

    void Start() override;
    bool UsesFrameCallbacks() const override { return false; }
};
