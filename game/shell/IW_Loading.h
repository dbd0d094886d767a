// The loading screen: its elements pop in, the bar fills and the pen runs along it, then it waits
// briefly for an app-open ad, shows one when remote configuration and the first-run-of-the-day rule
// allow, and opens the main menu, or the game for a player still on level 1.
#pragma once

#include <string>
#include <vector>

#include "game/core/SceneNames.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class Canvas;
class Image;
}  // namespace engine

class ShowAoaController;

class IW_Loading : public engine::Behaviour {
public:
    static constexpr float BAR_DELAY_SECONDS = 0.25f;
    static constexpr float AOA_WAIT_SECONDS = 2.0f;
    static constexpr const char* SHOW_AOA_ENABLED = "show_aoa_enabled";
    static constexpr const char* SHOW_AOA_FIRST_TIME_OF_DAY = "show_aoa_first_time_of_day";

    // A scene the run opens after loading in place of the one this screen would choose (the
    // command line's --level, --level-file and --autoplay open the game); empty: none.
    static inline std::string sceneAfterLoading;

    // Set from data.
    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::RectTransform> pen;
    engine::Ref<engine::RectTransform> penTarget;
    float timeLoading = 3;
    float timeVisualize = 0.25f;
    std::vector<engine::Ref<engine::RectTransform>> uiVisualize;
    engine::Ref<ShowAoaController> showAoaController;
    // The persistent home canvas; when the scene names none, the menu canvas of the run.
    engine::Ref<engine::Canvas> CanvasMainHome;
    std::string nameTarget = SceneNames::MAIN_MENU;

    // The end of the loading screen: called directly, or by the app-open placement when its
    // attempt is over. Only the first call acts.
    void OnShowAppOpenFinished();
    void ShowAOA();

    void Start() override;
    bool UsesFrameCallbacks() const override { return false; }

private:
    void RunBar();
    engine::Routine AppOpenRoutine();
    void DecideAppOpen();

    engine::Sequence _popIn;
    bool _finished = false;
};
