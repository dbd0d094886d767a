// The persistent popup layer: win panel, game-over continuation, message popup, rating prompt,
// settings, skip offer and the offline banner. The first controller of the run stays; copies that
// later scenes bring remove themselves. It provides the level's LevelPopups.
#pragma once

#include <string>
#include <string_view>

#include "game/core/LevelPopups.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
class Button;
class Text;
}  // namespace engine

class ShowRewardedController;
class ShowInterstitialController;

class IW_FreeMess : public engine::Behaviour, public LevelPopups {
public:
    static constexpr const char* PRIVACY_POLICY_URL = "https://nimbrel.com/privacy-policy-brevik.html";
    static constexpr const char* MARKET_URL_PREFIX = "market://details?id=";
    static constexpr float INTERNET_CHECK_SECONDS = 10;

    static inline engine::Ref<IW_FreeMess> Instance;

    // Set from data.
    engine::Ref<engine::GameObject> panelGameOver;
    engine::Ref<engine::Button> btRetry;
    engine::Ref<engine::GameObject> panelGameWin;
    engine::Ref<engine::Button> btNext;
    engine::Ref<engine::GameObject> panelRate;
    engine::Ref<engine::Button> btLater;
    engine::Ref<engine::Button> btRate;
    engine::Ref<engine::Button> xRate;
    engine::Ref<engine::GameObject> panelGameSetting;
    engine::Ref<engine::Button> xSetting;
    engine::Ref<engine::Button> btPolicy;
    engine::Ref<engine::GameObject> panelGameFreeMess;
    engine::Ref<engine::Button> xFreeMess;
    engine::Ref<engine::Button> okFreeMess;  // game code adds the button action
    engine::Ref<engine::Text> txtTilteFreeMess;
    engine::Ref<engine::Text> txtGuideFreeMess;
    engine::Ref<engine::Text> okGuideFreeMess;
    engine::Ref<engine::GameObject> panelAds;  // video badge on the message popup's button
    engine::Ref<engine::GameObject> panelPrivacy;
    engine::Ref<engine::GameObject> panelNoInternet;
    engine::Ref<ShowRewardedController> skipRewardedController;
    // The ad after a loss; its finished result is wired to GameOver.
    engine::Ref<ShowInterstitialController> showInterstitialController;

    void GotoGameWin() override;
    void GotoGameOver() override;
    void GameOver();
    void GotoRate() override;
    void GotoSettings();
    void GotoFreeMess(const std::string& title, const std::string& guide, const std::string& okBt);
    void SetButtonGuideFreeMess(bool isAds);
    void ShowMessage(const std::string& title, const std::string& guide, const std::string& okBt) override;

    void SkipFunc() override;
    void NextFunc();
    void RetryFunc();
    void LaterFunc();
    void RateFunc();
    void CloseSettingFunc();
    void CloseFreeMessFunc();
    void OpenBrevikLink();
    void OnRewardCLosedUIGameSkip(bool success);
    void OnRewardClosedUIGameHint2(bool success);
    void ShowFail();
    void Show();
    void ConstantlyCheckInternet();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CheckInternetEvery();
    static bool RequestGameScene();
    // Tries once more after a failed request, as the panels' buttons must not leave the player stuck.
    static void LoadGameScene(std::string_view failureLog);
    static void SetShown(const engine::Ref<engine::GameObject>& panel, bool shown);

    // The network check runs from the first frame on, and again whenever the object is re-enabled
    // (deactivation ends routines).
    bool _checkingInternet = false;
};
