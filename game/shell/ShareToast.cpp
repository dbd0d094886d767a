/*
 * Receives share messages through a hook set in Awake and cleared in OnDestroy, and shows each on
 * a panel that a delayed call hides.
 */
#include "game/shell/ShareToast.h"

#include "platform/device/Share.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

void ShareToast::Awake() {
    engine::Ref<ShareToast> self(this);
    engine::Share::SetToastHook([self](const std::string& message) {
        if (auto* toast = self.Get()) toast->Show(message);
    });
    _hooked = true;
}

void ShareToast::OnDestroy() {
    if (_hooked) engine::Share::SetToastHook(nullptr);
}

void ShareToast::Show(const std::string& message) {
    engine::GameObject* note = panel.Get();
    if (!note) return;
    if (auto* text = label.Get()) text->text = message;
    note->SetActive(true);
    // A second share keeps the note up for the full time again.
    engine::Tweens::Kill(this);
    // Bound to this object so that the Kill above finds it: messages at 0 and 1.5 seconds hide the
    // note at 3.5, not 2.
    engine::Tweens::DelayedCall(this, SHOWN_SECONDS, [this] {
        if (auto* shown = panel.Get()) shown->SetActive(false);
    });
}
