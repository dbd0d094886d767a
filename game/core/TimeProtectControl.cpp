// The countdown runs in game time and is not stopped by a loss: the level controller ignores the
// win that follows a decided level.
#include "game/core/TimeProtectControl.h"

#include <string>

#include "game/core/IW_GameUIControl.h"
#include "game/core/LinesDrawer.h"
#include "platform/ui/Text.h"

void TimeProtectControl::Awake() {
    if (!txt) txt = GetComponent<engine::Text>();
    // The label is hidden, not its object: this component shares the object and must still start.
    if (auto* label = txt.Get()) label->SetEnabled(false);
}

void TimeProtectControl::Start() {
    LinesDrawer::onCompleteDrawing.Subscribe(this, &TimeProtectControl::StartCountdown);
}

void TimeProtectControl::OnDestroy() {
    LinesDrawer::onCompleteDrawing.Unsubscribe(this, &TimeProtectControl::StartCountdown);
}

void TimeProtectControl::StartCountdown() {
    if (auto* label = txt.Get()) label->SetEnabled(true);
    auto* control = IW_GameUIControl::Instance.Get();
    timeCountDown = control ? control->GetTimeCountdown() : IW_GameUIControl::DEFAULT_PROTECT_SECONDS;
    ShowNumber();
    StartCoroutine(CountDown());
}

engine::Routine TimeProtectControl::CountDown() {
    while (timeCountDown > 0) {
        co_await engine::WaitForSeconds{1.0f};
        --timeCountDown;
        ShowNumber();
    }
    if (auto* control = IW_GameUIControl::Instance.Get()) control->UIGameWin();
}

void TimeProtectControl::ShowNumber() {
    if (auto* label = txt.Get()) label->text = std::to_string(timeCountDown);
}
