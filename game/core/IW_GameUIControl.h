// The controller of the level being played: level number and hint count on screen, music and the
// level-start report, the rating prompt, and the one decision of the level (won or lost), after
// which later wins and losses are ignored. Also serves the level screen's buttons and ad results.
#pragma once

#include <memory>
#include <vector>

#include "game/core/IW_LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace NimbrelFoundation::Ads::Impl {
class BaseShowRewardedController;
}  // namespace NimbrelFoundation::Ads::Impl

class IW_GameUIControl : public engine::Behaviour {
public:
    static constexpr int DEFAULT_PROTECT_SECONDS = 3;
    // Winning the last level continues here; levels 100 to 250 then repeat.
    static constexpr int LOOP_BACK_LEVEL = 100;
    static constexpr float POPUP_DELAY_SECONDS = 1.0f;
    static constexpr const char* HINT_OBJECT_NAME = "Hint";
    // The running level's guide line: the world positions of its "Hint" object's children, in
    // drawing order (none when the level has no guide).
    static std::vector<engine::Vector2> GuidePoints();

    static inline engine::Ref<IW_GameUIControl> Instance;
    // Raised once when a level is decided: the level played and whether it was won. Lets the app
    // report results and tools observe play without reaching into the controller.
    static inline engine::Event<int, bool> onLevelDecided;
    // Raised once when a level is decided by a skip (the level skipped), which neither wins nor
    // loses it.
    static inline engine::Event<int> onLevelSkipped;

    std::shared_ptr<const IW_LevelData> LevelData;
    engine::Ref<engine::Text> _levelTxt;
    bool wasPassPlay = false;
    engine::Ref<engine::GameObject> winfx;
    engine::Ref<engine::GameObject> hint;
    int maxLevel = 250;
    engine::Ref<engine::Text> hintRemainTxt;
    int hintRemain = 0;
    // The placement's own contract is enough here: the game's placement (in the shell) adds only the
    // music pause around the video.
    engine::Ref<NimbrelFoundation::Ads::Impl::BaseShowRewardedController> hintRewardedController;
    engine::Ref<engine::Image> adsLamp;

    int _levelIndex() const;
    int GetTimeCountdown() const;

    void UIGameWin();
    void UIGameOver();
    void UIGameHint();
    void UIGameSetting();
    // The level screen's skip button: the popup controller lives on from the first scene, while the
    // button is rebuilt with every level, so the call goes through the popups provided now.
    void UIGameSkip();
    // A skip paid for with a video decides the level: a countdown still running must not win it
    // again, nor a late hit lose it. False when the level was decided already.
    bool MarkSkipped();
    void UpdateMyHint();
    void OnRewardClosedUIGameHint(bool success);
    void OnRewardClosedUIGameHint2(bool success);
    void OnRewardCLosedUIGameSkip(bool success);
    void ShowFail();
    void Show();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowLevelNumber();
    void ShowHintCount();
    void SetAdsLampVisible(bool visible);
    void GrantHint(bool success);
};
