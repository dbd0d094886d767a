// The protection countdown on its label: hidden until the line is finished, then counts the
// level's seconds down in game time and wins the level in the frame it shows 0.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class Text;
}

class TimeProtectControl : public engine::Behaviour {
public:
    engine::Ref<engine::Text> txt;
    int timeCountDown = 0;

    void StartCountdown();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CountDown();
    void ShowNumber();
};
