// The bar and the pen run on tweens; the wait for an app-open ad is a routine checked every frame,
// measured in real time since start-up.
#include "game/shell/IW_Loading.h"

#include "game/core/DataPlayer.h"
#include "game/core/IW_GameManager.h"
#include "game/core/SceneNames.h"
#include "game/shell/PopIn.h"
#include "game/shell/ShowAoaController.h"
#include "game/shell/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/services/DateTime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/NBDebug.h"
#include "sdk/services/RemoteConfigManager.h"
#include "sdk/services/SDKLogsPrefs.h"

namespace {

// Gives null when neither the named canvas nor a menu exists, so callers must check.
engine::Canvas* HomeCanvas(const engine::Ref<engine::Canvas>& named) {
    if (auto* canvas = named.Get()) return canvas;
    auto* menu = UIManager::Instance.Get();
    return menu ? menu->Canvas.Get() : nullptr;
}

}  // namespace

// Settles the target scene before any timer starts, because OnShowAppOpenFinished reads it at the
// very end. From here control passes by delay and completion callbacks: RunBar, AppOpenRoutine,
// DecideAppOpen, then the finish.
void IW_Loading::Start() {
    if (IW_GameManager::PlayableStoredLevel() == 1) {
        if (auto* canvas = HomeCanvas(CanvasMainHome)) canvas->SetEnabled(false);
        nameTarget = SceneNames::GAME;
    }
    // Comes after the level 1 choice so that a requested scene wins; the home canvas stays
    // disabled if level 1 had already turned it off.
    if (!sceneAfterLoading.empty()) nameTarget = sceneAfterLoading;
    // Asked for before the animation, so the ad can load behind it: by default 0.25 + 3 + 2, about
    // 5.25 seconds, before the wait gives up.
    if (auto* mediation = NimbrelFoundation::Ads::AdsMediationController::Instance()) mediation->InitAoa();
    _popIn = PopIn(this, uiVisualize, timeVisualize, PopInEase::EachElement);
    engine::Tweens::DelayedCall(this, BAR_DELAY_SECONDS, [this] { RunBar(); });
}

// Bar and pen share one duration and so end together, but only the pen's completion leads on to
// the ad wait; a missing bar changes nothing in the flow.
void IW_Loading::RunBar() {
    if (auto* bar = loadingBar.Get()) {
        engine::Tweens::To<float>(
            bar, [bar] { return bar->GetFillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, 1.0f,
            timeLoading);
    }
    engine::RectTransform* marker = pen.Get();
    engine::RectTransform* target = penTarget.Get();
    if (!marker || !target) {
        // Without the pen there is nothing to wait for but the bar itself.
        engine::Tweens::DelayedCall(this, timeLoading, [this] { StartCoroutine(AppOpenRoutine()); }, false);
        return;
    }
    // The tween is bound to the pen rather than to this component, so its completion goes through
    // a Ref that is checked first.
    engine::Ref<IW_Loading> self(this);
    engine::Tweens::To<engine::Vector2>(
        marker, [marker] { return marker->GetAnchoredPosition(); },
        [marker](engine::Vector2 v) { marker->SetAnchoredPosition(v); }, target->GetAnchoredPosition(),
        timeLoading)
        .OnComplete([self] {
            if (auto* loading = self.Get()) loading->StartCoroutine(loading->AppOpenRoutine());
        });
}

engine::Routine IW_Loading::AppOpenRoutine() {
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    NBDebug::Log("start load scene");
    auto available = [] {
        auto* mediation = NimbrelFoundation::Ads::AdsMediationController::Existing();
        return mediation && mediation->IsAoaAvailable();
    };
    // Availability is tested before the clock, so an ad that is already loaded ends the wait
    // without spending a frame. A timeout is not a refusal: DecideAppOpen runs either way.
    while (!available() && engine::Time::realtimeSinceStartupAsDouble() - start < AOA_WAIT_SECONDS)
        co_await engine::NextFrame{};
    NBDebug::Log("finish load scene");
    DecideAppOpen();
}

// Each branch ends in ShowAOA or OnShowAppOpenFinished, or the loading screen would never close.
// With ads enabled and the first-time setting off, the day's first run goes straight on, while a
// later run that day tries the ad.
void IW_Loading::DecideAppOpen() {
    if (!RemoteConfigManager::GetBool(SHOW_AOA_ENABLED)) {
        NBDebug::Log("AOA is not allowed from remote config");
        OnShowAppOpenFinished();
    } else if (RemoteConfigManager::GetBool(SHOW_AOA_FIRST_TIME_OF_DAY)) {
        NBDebug::Log("AOA allowed show, even first time open");
        ShowAOA();
    } else if (SDKLogsPrefs::firstRunOfDay()) {
        NBDebug::Log("First time open game, don't show AOA");
        OnShowAppOpenFinished();
    } else {
        NBDebug::Log("Not the first time open game, show AOA");
        ShowAOA();
    }
}

void IW_Loading::ShowAOA() {
    if (auto* placement = showAoaController.Get()) {
        placement->ShowIfAvailable();
        return;
    }
    // Without a placement nothing would report the attempt over.
    OnShowAppOpenFinished();
}

void IW_Loading::OnShowAppOpenFinished() {
    // A second report would otherwise load the target scene again.
    if (_finished) return;
    _finished = true;
    SDKLogsPrefs::SetLastPlayTime(engine::DateTime::Now());
    const bool toMenu = nameTarget == SceneNames::MAIN_MENU;
    // At level 1 the canvas stays as Start left it. At level 5 with the game as target, the canvas
    // is enabled but ShowHome is not called.
    if (DataPlayer::GetLevelIndex() > 1) {
        if (auto* canvas = HomeCanvas(CanvasMainHome)) canvas->SetEnabled(true);
        // The home panel waits hidden on its canvas until the menu is what opens.
        if (toMenu)
            if (auto* menu = UIManager::Instance.Get()) menu->ShowHome();
    }
    engine::Engine::Current().LoadScene(nameTarget);
}
