/*
 * Refreshes the hint label whenever the screen is enabled, starts the consent flow from Start, and
 * turns button actions into scene, popup, share and review calls. Shared objects are looked up at
 * the moment of use, and an absent one just skips its step.
 */
#include "game/shell/IW5_MainMenu.h"

#include <string>

#include "game/core/DataPlayer.h"
#include "game/core/SceneNames.h"
#include "game/shell/IW_FreeMess.h"
#include "game/shell/UIManager.h"
#include "platform/device/Application.h"
#include "platform/device/Share.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/InAppReviewController.h"
#include "sdk/services/NBDebug.h"
#include "sdk/services/SDKInitializer.h"

// A key renamed on one side only stops the build here.
static_assert(std::string_view(IW5_MainMenu::REF_HINT) == DataPlayer::HINT_COUNT);

void IW5_MainMenu::OnEnable() {
    // Read through the progress store, which keeps a level-file run's hints in memory.
    if (auto* label = hintCount.Get()) label->text = std::to_string(DataPlayer::GetHintCount());
}

void IW5_MainMenu::Start() {
    if (SDKInitializer::isConsentStarted) {
        NBDebug::Log("Consent was started, won't init again");
        return;
    }
    NBDebug::Log("StartConsentProgress");
    // The callback sets the flag, not this call, so with no mediation controller it stays unset
    // and a later Start tries again.
    if (auto* mediation = NimbrelFoundation::Ads::AdsMediationController::Instance())
        mediation->StartConsentProgress([] { SDKInitializer::isConsentStarted = true; });
}

void IW5_MainMenu::OpenPlay() {
    // The home canvas persists across scenes, so its panel has to be hidden here.
    if (auto* menu = UIManager::Instance.Get())
        if (auto* home = menu->UiHome.Get()) home->SetActive(false);
    engine::Engine::Current().LoadScene(SceneNames::GAME);
}

void IW5_MainMenu::OpenSettings() {
    if (auto* popups = IW_FreeMess::Instance.Get()) popups->GotoSettings();
}

void IW5_MainMenu::OpenShare() {
    engine::Share::ShareText(std::string(STORE_PAGE_URL_PREFIX) + engine::Application::identifier());
}

void IW5_MainMenu::OpenRate() {
    if (auto* review = inappReviewController.Get()) review->StartReview();
}
