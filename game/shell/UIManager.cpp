// The persistent menu canvas and its home panel.
#include "game/shell/UIManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

void UIManager::Awake() {
    Instance = this;
    Provide(this, *this);
    engine::DontDestroyOnLoad(gameObject());
}

void UIManager::OnDestroy() {
    // If another UIManager woke later, Instance already points to it; the check keeps the older
    // object's destruction from clearing that newer reference.
    if (Instance.Get() == this) Instance.Reset();
    Withdraw(this);
}

void UIManager::ShowHome() {
    if (auto* canvas = Canvas.Get()) canvas->SetEnabled(true);
    if (auto* home = UiHome.Get()) home->SetActive(true);
}
