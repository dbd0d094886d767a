// A button's click sound, following the sound-effects switch. On an object, list it before the
// Button, so it hears the click even when the button's action hides the panel it sits on.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/IPointerClickHandler.h"

class IW5_ButtonSoundOnly : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    void OnPointerClick(const engine::PointerEventData& data) override;
    bool UsesFrameCallbacks() const override { return false; }
};
