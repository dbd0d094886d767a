// The settings panel's three switches (sound effects, vibration, music): each shows its stored
// state with the on or off picture and flips it when pressed; the sound manager follows at once.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/SpriteRef.h"

namespace engine {
class Button;
}

class SwapSetting : public engine::Behaviour {
public:
    // Set from data.
    engine::SpriteRef isSet;
    engine::SpriteRef notSet;
    engine::Ref<engine::Button> sfxBt;
    engine::Ref<engine::Button> vibBt;
    engine::Ref<engine::Button> musicBt;
    bool isOne = false;

    void SetSfx();
    void SetVibrate();
    void SetMusic();
    // Flips this component's own button picture.
    void SwapImg();

    void OnEnable() override;
    bool UsesFrameCallbacks() const override { return false; }

private:
    void ShowState(const engine::Ref<engine::Button>& button, bool on) const;
};
