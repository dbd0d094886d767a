// One controller per level scene. The first of UIGameWin and UIGameOver decides the level; the
// popups that follow come on the tween module's real-time clock, so they appear even while an ad
// holds the time scale at 0, and are dropped if the level scene is gone by then.
#include "game/core/IW_GameUIControl.h"

#include <fmt/format.h>

#include <string>

#include "game/core/DataPlayer.h"
#include "game/core/GameAnalytics.h"
#include "game/core/GameSounds.h"
#include "game/core/HomeScreen.h"
#include "game/core/LevelPopups.h"
#include "game/core/SceneNames.h"
#include "sdk/ads/BaseShowRewardedController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Levels 6, 11, 16, ...: where the rating prompt may come.
bool IsRatingLevel(int level) {
    // Level 6 gives 5 % 5 = 0 and passes, level 7 gives 1 and does not. Level 1 passes too (0 %
    // 5), which is why Start also asks for level 5 or higher.
    return (level - 1) % 5 == 0;
}

}  // namespace

// Read from the store on each call, not kept: once UIGameWin has moved the progress on, this names
// the next level and no longer the one on screen.
int IW_GameUIControl::_levelIndex() const {
    return DataPlayer::GetLevelIndex();
}

int IW_GameUIControl::GetTimeCountdown() const {
    // Level 1 is entry 0. With ten entries, level 10 reads entry 9, while level 11 gives index 10,
    // is out of range and gets the default of 3 seconds, as does a scene without level data.
    const int index = _levelIndex() - 1;
    if (!LevelData || index < 0 || index >= static_cast<int>(LevelData->allLevelDatas.size()))
        return DEFAULT_PROTECT_SECONDS;
    return LevelData->allLevelDatas[static_cast<size_t>(index)].timeProtect;
}

void IW_GameUIControl::Awake() {
    Instance = this;
    ShowLevelNumber();
}

void IW_GameUIControl::Start() {
    // The level manager may have stepped back to the template before after this controller was
    // created; by the first frame the level is settled.
    ShowLevelNumber();
    // hintRemain is a working copy of the stored count; code that changes the store elsewhere has
    // to call UpdateMyHint to bring it back in step.
    hintRemain = DataPlayer::GetHintCount();
    ShowHintCount();
    if (auto* sounds = GameSounds::Current()) sounds->PlayBackgroundSound();
    const int level = _levelIndex();
    GameAnalytics::LogLevelStart(level);
    // The flag canShowrate is raised by UIGameWin on reaching a rating level and cleared by
    // UIGameSetting, so coming back through the menu does not raise the prompt again by itself.
    if (level >= 5 && IsRatingLevel(level) && !DataPlayer::Rated() && DataPlayer::canShowrate)
        if (auto* popups = LevelPopups::Current()) popups->GotoRate();
    // The reference is taken before the guide is hidden, and UIGameHint later shows the guide
    // through it.
    hint = engine::GameObject::Find(HINT_OBJECT_NAME);
    if (auto* guide = hint.Get()) {
        guide->SetActive(false);
        // The first two levels teach the game with the guide line in view.
        if (level == 1 || level == 2) guide->SetActive(true);
    }
}

void IW_GameUIControl::Update() {
    // Checked every frame, so code that changes hintRemain, such as GrantHint, need not update the
    // lamp itself.
    SetAdsLampVisible(hintRemain <= 0);
}

void IW_GameUIControl::OnDestroy() {
    // A newer controller may already have put itself here in its Awake; clearing without the check
    // would drop that one.
    if (Instance.Get() == this) Instance.Reset();
}

void IW_GameUIControl::UIGameWin() {
    if (wasPassPlay) return;
    if (auto* sounds = GameSounds::Current()) sounds->StopBackgroundSound();
    // Copied before NextLevel changes the stored index, because the report and the event must name
    // the level that was played.
    const int played = _levelIndex();
    GameAnalytics::LogLevelPassed(played);
    DataPlayer::NextLevel();
    // With maxLevel at 250, an index of 251 after the last win becomes 100.
    if (DataPlayer::GetLevelIndex() > maxLevel) DataPlayer::SetLevelIndex(LOOP_BACK_LEVEL);
    // Set before the event goes out, so a listener that calls back into UIGameWin, UIGameOver or
    // MarkSkipped finds the level already decided.
    wasPassPlay = true;
    if (auto* effect = winfx.Get()) effect->SetActive(true);
    // The popups are looked up when the delay ends, not now, so the call uses whichever provider
    // exists by then.
    engine::Tweens::DelayedCall(this, POPUP_DELAY_SECONDS, [] {
        if (auto* popups = LevelPopups::Current()) popups->GotoGameWin();
    });
    // Tests the level just reached: winning level 5 moves the index to 6 and lets the next scene's
    // Start ask for a rating.
    if (IsRatingLevel(DataPlayer::GetLevelIndex())) DataPlayer::canShowrate = true;
    onLevelDecided.Invoke(played, true);
}

void IW_GameUIControl::UIGameOver() {
    if (wasPassPlay) return;
    if (auto* sounds = GameSounds::Current()) sounds->StopBackgroundSound();
    GameAnalytics::LogLevelFail(_levelIndex());
    wasPassPlay = true;
    engine::Tweens::DelayedCall(this, POPUP_DELAY_SECONDS, [] {
        if (auto* popups = LevelPopups::Current()) popups->GotoGameOver();
    });
    // A loss leaves the stored index alone, so it still names the level played and needs no copy
    // as in UIGameWin.
    onLevelDecided.Invoke(_levelIndex(), false);
}

void IW_GameUIControl::UIGameSkip() {
    // A decided level is left through its own popup; a skip offered now would decide it twice.
    if (wasPassPlay) return;
    if (auto* popups = LevelPopups::Current()) popups->SkipFunc();
}

// Only closes the level and raises the event; unlike a win it logs nothing and does not move the
// stored level.
bool IW_GameUIControl::MarkSkipped() {
    if (wasPassPlay) return false;
    wasPassPlay = true;
    onLevelSkipped.Invoke(_levelIndex());
    return true;
}

void IW_GameUIControl::UIGameHint() {
    // Without hints the button offers the rewarded video instead. GrantHint only adds to the
    // count, so the guide appears on a further press.
    if (hintRemain <= 0) {
        if (auto* placement = hintRewardedController.Get()) placement->Show();
        return;
    }
    if (auto* guide = hint.Get()) guide->SetActive(true);
    --hintRemain;
    DataPlayer::SetHintCount(hintRemain);
    ShowHintCount();
    SetAdsLampVisible(false);
}

void IW_GameUIControl::UIGameSetting() {
    DataPlayer::canShowrate = false;
    // Ends the pending popup calls as well, so a level decided less than a second ago does not
    // open its popup over the menu.
    engine::Tweens::KillAll();
    engine::Engine::Current().LoadScene(SceneNames::MAIN_MENU);
    if (auto* home = HomeScreen::Current()) home->ShowHome();
}

void IW_GameUIControl::UpdateMyHint() {
    hintRemain = DataPlayer::GetHintCount();
    ShowHintCount();
}

void IW_GameUIControl::OnRewardClosedUIGameHint(bool success) {
    GrantHint(success);
}

void IW_GameUIControl::OnRewardClosedUIGameHint2(bool success) {
    GrantHint(success);
}

// This path counts as a full win, with its pass report and step to the next level. If the level
// was already decided, UIGameWin does nothing and only the time scale is restored.
void IW_GameUIControl::OnRewardCLosedUIGameSkip(bool success) {
    if (!success) return;
    UIGameWin();
    engine::Time::SetTimeScale(1);
}

void IW_GameUIControl::ShowFail() {
    if (auto* popups = LevelPopups::Current()) popups->ShowMessage("Warning", "Video not available", "OK");
}

void IW_GameUIControl::Show() {
    engine::Time::SetTimeScale(1);
}

void IW_GameUIControl::ShowLevelNumber() {
    if (auto* label = _levelTxt.Get()) label->text = fmt::format("Level {0}", _levelIndex());
}

void IW_GameUIControl::ShowHintCount() {
    if (auto* label = hintRemainTxt.Get()) label->text = std::to_string(hintRemain);
}

void IW_GameUIControl::SetAdsLampVisible(bool visible) {
    engine::Image* badge = adsLamp.Get();
    if (!badge) return;
    engine::GameObject* object = badge->gameObject();
    // Update calls this every frame, so SetActive is reached only when the state really changes.
    if (object->activeSelf() != visible) object->SetActive(visible);
}

void IW_GameUIControl::GrantHint(bool success) {
    if (!success) return;
    ++hintRemain;
    DataPlayer::SetHintCount(hintRemain);
    ShowHintCount();
    engine::Time::SetTimeScale(1);
}

// Static and searching the scene itself, so it needs no controller and does not depend on Start
// having found the guide.
std::vector<engine::Vector2> IW_GameUIControl::GuidePoints() {
    std::vector<engine::Vector2> points;
    for (const auto& object : engine::Engine::Current().Objects()) {
        // An object already marked for destruction is passed over, so a guide on its way out
        // cannot answer for the running level. The first remaining match ends the search.
        if (object->name != HINT_OBJECT_NAME || object->IsMarkedForDestroy()) continue;
        for (engine::Transform* point : object->transform()->children()) {
            const engine::Vector3 p = point->position();
            points.push_back({p.x, p.y});
        }
        break;
    }
    return points;
}
