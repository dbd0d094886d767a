// The popup flows around a level. Panels live on this persistent object, so they keep their state
// across scene loads; each flow closes what it opened.
#include "game/shell/IW_FreeMess.h"

#include "game/shell/PersistentSingleton.h"

#include <filesystem>

#include "game/core/DataPlayer.h"
#include "game/core/IW_GameUIControl.h"
#include "game/shell/AudioManage.h"
#include "game/shell/IW_SceneLoader.h"
#include "game/core/SceneNames.h"
#include "game/shell/ShowInterstitialController.h"
#include "game/shell/ShowRewardedController.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* SKIP_TITLE = "Skip Level";
constexpr const char* SKIP_GUIDE = "Do you want skip this level by watching a short video ?";
constexpr const char* SKIP_BUTTON = "Watch";
constexpr const char* WARNING_TITLE = "Warning";
constexpr const char* WARNING_GUIDE = "Video not available";
constexpr const char* WARNING_BUTTON = "OK";

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (auto* t = label.Get()) t->text = text;
}

void MusicOn() {
    if (auto* audio = AudioManage::Instance.Get()) audio->TurnBGMusic(true);
}

}  // namespace

void IW_FreeMess::Awake() {
    // A copy's panels and timer must not come alive beside the ones in use.
    if (KeepFirstPersistent(this, Instance)) Provide(this, *this);
}

void IW_FreeMess::Start() {
    auto bind = [this](const engine::Ref<engine::Button>& button, void (IW_FreeMess::*action)()) {
        if (auto* b = button.Get()) b->onClick.AddListener([this, action] { (this->*action)(); }, this);
    };
    bind(btRetry, &IW_FreeMess::RetryFunc);
    bind(btLater, &IW_FreeMess::LaterFunc);
    bind(xRate, &IW_FreeMess::LaterFunc);
    bind(btRate, &IW_FreeMess::RateFunc);
    bind(xSetting, &IW_FreeMess::CloseSettingFunc);
    bind(xFreeMess, &IW_FreeMess::CloseFreeMessFunc);
    bind(okFreeMess, &IW_FreeMess::CloseFreeMessFunc);
    if (auto* b = btPolicy.Get()) b->onClick.AddListener([] {}, this);
    _checkingInternet = true;
    StartCoroutine(CheckInternetEvery());
}

void IW_FreeMess::OnEnable() {
    if (_checkingInternet) StartCoroutine(CheckInternetEvery());
}

void IW_FreeMess::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
    Withdraw(this);
}

engine::Routine IW_FreeMess::CheckInternetEvery() {
    // Real time, so a paused game (an ad on screen) still updates the banner.
    for (;;) {
        ConstantlyCheckInternet();
        co_await engine::WaitForSecondsRealtime{INTERNET_CHECK_SECONDS};
    }
}

void IW_FreeMess::ConstantlyCheckInternet() {
    SetShown(panelNoInternet, engine::Reachability::Current() == engine::NetworkReachability::NotReachable);
}

void IW_FreeMess::SetShown(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (auto* p = panel.Get()) p->SetActive(shown);
}

bool IW_FreeMess::RequestGameScene() {
    // A scene that cannot be found is the failure a load request can report at once; the load
    // itself is applied at the end of the frame.
    if (!std::filesystem::exists(engine::SceneFiles::FilePath(SceneNames::GAME))) return false;
    engine::Engine::Current().LoadScene(SceneNames::GAME);
    return true;
}

void IW_FreeMess::LoadGameScene(std::string_view failureLog) {
    if (RequestGameScene()) return;
    engine::Log::Error(failureLog);
    if (!RequestGameScene())
        engine::Log::Errorf("Scene '{}' is missing; staying on this screen", SceneNames::GAME);
}

void IW_FreeMess::GotoGameWin() {
    SetShown(panelGameWin, true);
    if (auto* audio = AudioManage::Instance.Get()) audio->PlayerWinSound();
}

void IW_FreeMess::NextFunc() {
    SetShown(panelGameWin, false);
    LoadGameScene("Failed to callback Next");
}

void IW_FreeMess::GotoGameOver() {
    if (auto* placement = showInterstitialController.Get()) {
        placement->Show();
        return;
    }
    // Without a placement nothing would ever report finished: the replay follows at once.
    GameOver();
}

void IW_FreeMess::GameOver() {
    if (auto* loader = IW_SceneLoader::Instance.Get())
        loader->ReplayLevel();
    else
        IW_SceneLoader::ReplayLevelStatic();
    if (auto* audio = AudioManage::Instance.Get()) audio->PlayerLoseSound();
}

void IW_FreeMess::RetryFunc() {
    SetShown(panelGameOver, false);
    LoadGameScene("Failed to callback");
}

void IW_FreeMess::GotoRate() {
    SetShown(panelRate, true);
}

void IW_FreeMess::RateFunc() {
    engine::Application::OpenURL(std::string(MARKET_URL_PREFIX) + engine::Application::identifier());
    DataPlayer::SetRated(true);
    SetShown(panelRate, false);
}

void IW_FreeMess::LaterFunc() {
    DataPlayer::SetRated(false);
    SetShown(panelRate, false);
}

void IW_FreeMess::GotoSettings() {
    SetShown(panelGameSetting, true);
}

void IW_FreeMess::CloseSettingFunc() {
    SetShown(panelGameSetting, false);
}

void IW_FreeMess::GotoFreeMess(const std::string& title, const std::string& guide, const std::string& okBt) {
    // Only the actions code added go; the ones wired in the scene stay.
    if (auto* ok = okFreeMess.Get()) ok->onClick.RemoveAllListeners();
    SetLabel(txtTilteFreeMess, title);
    SetLabel(txtGuideFreeMess, guide);
    SetLabel(okGuideFreeMess, okBt);
    SetShown(panelGameFreeMess, true);
}

void IW_FreeMess::CloseFreeMessFunc() {
    SetShown(panelGameFreeMess, false);
}

void IW_FreeMess::SetButtonGuideFreeMess(bool isAds) {
    SetShown(panelAds, isAds);
}

void IW_FreeMess::SkipFunc() {
    GotoFreeMess(SKIP_TITLE, SKIP_GUIDE, SKIP_BUTTON);
    SetButtonGuideFreeMess(true);
    if (auto* ok = okFreeMess.Get()) {
        ok->onClick.AddListener(
            [this] {
                CloseFreeMessFunc();
                if (auto* placement = skipRewardedController.Get()) placement->Show();
            },
            this);
    }
}

void IW_FreeMess::ShowMessage(const std::string& title, const std::string& guide, const std::string& okBt) {
    GotoFreeMess(title, guide, okBt);
    SetButtonGuideFreeMess(false);
    if (auto* ok = okFreeMess.Get()) ok->onClick.AddListener([this] { CloseFreeMessFunc(); }, this);
}

void IW_FreeMess::ShowFail() {
    ShowMessage(WARNING_TITLE, WARNING_GUIDE, WARNING_BUTTON);
    engine::Time::SetTimeScale(1);
}

void IW_FreeMess::OnRewardCLosedUIGameSkip(bool success) {
    if (!success) return;
    // The skip decides the level: a protection countdown still running must not win it again (a
    // second level advance), nor a late hit lose it.
    if (auto* level = IW_GameUIControl::Instance.Get()) level->MarkSkipped();
    if (auto* audio = AudioManage::Instance.Get()) audio->PlayerWinSound();
    DataPlayer::NextLevel();
    SetShown(panelGameOver, false);
    GotoGameWin();
    engine::Time::SetTimeScale(1);
    MusicOn();
}

void IW_FreeMess::OnRewardClosedUIGameHint2(bool success) {
    if (!success) return;
    // Through the progress store, which keeps every change of a level-file run in memory.
    DataPlayer::SetHintCount(DataPlayer::GetHintCount() + 1);
    if (auto* level = IW_GameUIControl::Instance.Get()) level->UpdateMyHint();
    engine::Time::SetTimeScale(1);
}

void IW_FreeMess::Show() {
    engine::Time::SetTimeScale(1);
    MusicOn();
}

void IW_FreeMess::OpenBrevikLink() {
    engine::Application::OpenURL(PRIVACY_POLICY_URL);
}
