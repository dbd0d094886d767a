// The game's big buttons: the click sound (following the sound-effects switch) and a short
// grow-and-back press animation. On an object, list it before the Button, so it hears the click
// even when the button's action hides the panel it sits on.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/IPointerClickHandler.h"

class IW_GameButton : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    static constexpr float PRESSED_SCALE = 1.1f;
    static constexpr float HALF_SECONDS = 0.1f;

    void OnPointerClick(const engine::PointerEventData& data) override;
    bool UsesFrameCallbacks() const override { return false; }
};
