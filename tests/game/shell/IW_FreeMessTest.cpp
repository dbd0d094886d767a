// The popup controller built from data the way the persistent popup canvas carries it: the
// buttons it binds, the win and game-over flows, the message popup and the skip offer, the rating
// prompt, ad results, the privacy link and the offline banner.
#include "ShellFixture.h"
#include "game/shell/AudioManage.h"
#include "game/shell/IW_FreeMess.h"
#include "game/shell/ShowRewardedController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

namespace {

using Json = nlohmann::json;

// These helpers write the popup canvas as scene data, where the controller's fields are paths to
// its panels, buttons and ad placements. The tests call the controller or press a button, then
// check which panels are active, what was stored and what was played. The popups and the audio
// manager come from the Boot scene and survive the load of the game scene, whose marker object
// shows when that scene is loaded again. With no ad loaded, the placements answer at once, and the
// wiring in the data leads their answers back into the controller.
Json Ref(const std::string& path) {
    return {{"ref", path}};
}
// Panels start inactive, so one that shows later was opened by the controller or by the test.
Json Panel(const std::string& name, std::vector<Json> children = {}) {
    Json p = {{"name", name}, {"active", false}, {"children", Json::array()}};
    for (auto& c : children) p["children"].push_back(c);
    return p;
}
// The onClick list holds actions that belong to the scene data. Left empty, the button does just
// what the controller binds to it in code.
Json ButtonObject(const std::string& name, Json onClick = Json::array()) {
    return {{"name", name}, {"components", {{{"type", "Button"}, {"onClick", onClick}}}}};
}
Json TextObject(const std::string& name) {
    return {{"name", name}, {"rect", {{"sizeDelta", {400, 100}}}}, {"components", {{{"type", "Text"}}}}};
}

// The name is also the first part of every reference and event target, so a second canvas under
// another name points at its own children and not at those of the first.
Json PopupObject(const std::string& name = "Popups") {
    const std::string r = name + "/";
    Json popups = {
        {"name", name},
        {"components",
         {{{"type", "IW_FreeMess"},
           {"panelGameOver", Ref(r + "GameOver")},
           {"btRetry", Ref(r + "GameOver/Retry")},
           {"panelGameWin", Ref(r + "GameWin")},
           {"btNext", Ref(r + "GameWin/Next")},
           {"panelRate", Ref(r + "Rate")},
           {"btLater", Ref(r + "Rate/Later")},
           {"btRate", Ref(r + "Rate/RateNow")},
           {"xRate", Ref(r + "Rate/Close")},
           {"panelGameSetting", Ref(r + "Setting")},
           {"xSetting", Ref(r + "Setting/Close")},
           {"btPolicy", Ref(r + "Setting/Policy")},
           {"panelGameFreeMess", Ref(r + "FreeMess")},
           {"xFreeMess", Ref(r + "FreeMess/Close")},
           {"okFreeMess", Ref(r + "FreeMess/Ok")},
           {"txtTilteFreeMess", Ref(r + "FreeMess/Title")},
           {"txtGuideFreeMess", Ref(r + "FreeMess/Guide")},
           {"okGuideFreeMess", Ref(r + "FreeMess/Ok/Caption")},
           {"panelAds", Ref(r + "FreeMess/Ok/Badge")},
           {"panelPrivacy", Ref(r + "Privacy")},
           {"panelNoInternet", Ref(r + "NoInternet")},
           {"skipRewardedController", Ref(r + "SkipVideo")},
           {"showInterstitialController", Ref(r + "GameOverAd")}}}},
        {"children",
         {Panel("GameOver", {ButtonObject("Retry")}),
          Panel("GameWin",
                {ButtonObject("Next",
                              {{{"target", name}, {"component", "IW_FreeMess"}, {"method", "NextFunc"}}})}),
          Panel("Rate", {ButtonObject("Later"), ButtonObject("RateNow"), ButtonObject("Close")}),
          Panel("Setting", {ButtonObject("Close"), ButtonObject("Policy")}),
          Panel("FreeMess",
                {ButtonObject("Close"), TextObject("Title"), TextObject("Guide"),
                 // The scene's own action on the popup button: it must survive every new message.
                 [&] {
                     // The action switches WiredMark on, which leaves a trace that a test can
                     // check after pressing Ok.
                     Json ok = ButtonObject(
                         "Ok", {{{"target", r + "WiredMark"}, {"method", "SetActive"}, {"args", {true}}}});
                     // Badge is what panelAds refers to. It starts hidden, so seeing it means that
                     // a message asked for it.
                     ok["children"] = {TextObject("Caption"), {{"name", "Badge"}, {"active", false}}};
                     return ok;
                 }()}),
          Panel("Privacy"),
          Panel("NoInternet"),
          Panel("WiredMark"),
          {{"name", "SkipVideo"},
           {"components",
            {{{"type", "ShowRewardedController"},
              {"_placement", "skip_level"},
              {"_onRewardedAdsNotAvailable",
               {{{"target", name}, {"component", "IW_FreeMess"}, {"method", "ShowFail"}}}}}}}},
          {{"name", "GameOverAd"},
           {"components",
            {{{"type", "ShowInterstitialController"},
              {"_placement", "level_fail"},
              {"_onFinished",
               {{{"target", name}, {"component", "IW_FreeMess"}, {"method", "GameOver"}}}}}}}}}}};
    return popups;
}

class IW_FreeMessTest : public shelltest::ShellFixture {
protected:
    IW_FreeMessTest() {
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        WriteScene("Boot", {shelltest::AudioObject(), PopupObject()});
        // The game scene holds a single marker, enough to tell a fresh load from the old scene.
        WriteScene("InkwardPrototype", {{{"name", "LevelMarker"}}});
        LoadNow("Boot");
        // Lets the new objects go through a frame before the controller is taken from Instance and
        // the game scene replaces Boot.
        Frames(1);
        popups = IW_FreeMess::Instance.Get();
        EXPECT_NE(popups, nullptr);
        LoadNow("InkwardPrototype");
        level = engine::GameObject::Find("LevelMarker");
    }

    // Looks below the popup root and also reaches inactive panels, which the tests need in order
    // to open them by hand. A wrong path is reported with its text.
    engine::GameObject* At(const std::string& path) const {
        engine::Transform* t = popups->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    // Reads the object's own flag, so the answer for a badge or button does not depend on whether
    // the panel around it is open.
    bool Shown(const std::string& path) const { return At(path)->activeSelf(); }
    // Triggers the button directly, without a pointer or a position on the screen.
    void Press(const std::string& path) { At(path)->GetComponent<engine::Button>()->Press(); }
    std::string Label(const std::string& path) const { return At(path)->GetComponent<engine::Text>()->text; }
    // The game scene was loaded again at the end of the last frame.
    bool LevelReloaded() const { return !level && engine::GameObject::Find("LevelMarker") != nullptr; }

    engine::Ref<IW_FreeMess> popups;
    engine::Ref<engine::GameObject> level;
};

struct CloseCase {
    const char* button;
    const char* panel;
};

TEST_F(IW_FreeMessTest, BoundButtonsCloseTheirPanels) {
    const CloseCase cases[] = {
        {"GameOver/Retry", "GameOver"}, {"Rate/Later", "Rate"},       {"Rate/Close", "Rate"},
        {"Rate/RateNow", "Rate"},       {"Setting/Close", "Setting"}, {"FreeMess/Close", "FreeMess"},
        {"FreeMess/Ok", "FreeMess"},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.button);
        // The panel is opened by hand, so each row tests the button's binding alone and not the
        // flow that normally opens the panel.
        At(c.panel)->SetActive(true);
        Press(c.button);
        EXPECT_FALSE(Shown(c.panel));
    }
    // The privacy button's own binding does nothing.
    engine::LogCapture log;
    Press("Setting/Policy");
    EXPECT_EQ(urls->opened.size(), 1u);  // the rating link from the case above, nothing more
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(IW_FreeMessTest, WinPanelPlaysTheJingleAndNextLoadsTheGameScene) {
    popups->GotoGameWin();
    EXPECT_TRUE(Shown("GameWin"));
    EXPECT_EQ(Plays("win"), 1);
    Press("GameWin/Next");
    EXPECT_FALSE(Shown("GameWin"));
    // The scene change takes effect during the frame, so the marker is compared after it.
    Frames(1);
    EXPECT_TRUE(LevelReloaded());
    EXPECT_EQ(eng->ActiveSceneName(), "InkwardPrototype");
}

TEST_F(IW_FreeMessTest, NextAndRetryReportAGameSceneThatCannotBeLoaded) {
    // Without its file the game scene cannot be loaded, which sends both calls down their error
    // path.
    std::filesystem::remove(_assets.File("scenes/InkwardPrototype.json"));
    engine::LogCapture log;
    popups->NextFunc();
    popups->RetryFunc();
    EXPECT_TRUE(log.Contains("Failed to callback Next", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Failed to callback", engine::LogLevel::Error));
    Frames(1);
    // The old marker is still there: a failed load must leave the running scene in place.
    EXPECT_TRUE(level);
}

TEST_F(IW_FreeMessTest, GameOverReplaysTheLevelAndPlaysTheLoseJingle) {
    // Through GotoGameOver the interstitial placement is asked; with no ad loaded it reports
    // finished at once, and the scene's wiring of that result replays the level.
    for (bool throughGotoGameOver : {false, true}) {
        SCOPED_TRACE(throughGotoGameOver ? "GotoGameOver" : "GameOver");
        // The index is set so that the check at the end can show that losing keeps the player on
        // the same level.
        DataPlayer::SetLevelIndex(33);
        // Set to true in both rounds, so finding false afterwards means the loss cleared it.
        DataPlayer::canShowrate = true;
        // The round before reloaded the scene and emptied this Ref. Unless it points at the
        // current marker, LevelReloaded would be true before anything happened.
        level = engine::GameObject::Find("LevelMarker");
        audio->ClearRecords();
        throughGotoGameOver ? popups->GotoGameOver() : popups->GameOver();
        // Through GotoGameOver the placement's finished event leads to GameOver as well, and the
        // jingle must still sound once and not twice.
        EXPECT_EQ(Plays("lose"), 1);
        EXPECT_FALSE(DataPlayer::canShowrate);
        Frames(1);
        EXPECT_TRUE(LevelReloaded());
        EXPECT_EQ(DataPlayer::GetLevelIndex(), 33);
    }
}

TEST_F(IW_FreeMessTest, MessagePopupReplacesCodeActionsAndKeepsTheScenesOwn) {
    int first = 0;
    popups->GotoFreeMess("A", "B", "C");
    // Added to the first message and expected to be gone after the second GotoFreeMess, so
    // pressing Ok leaves the counter at 0.
    popups->okFreeMess->onClick.AddListener([&] { ++first; });
    popups->GotoFreeMess("Title", "Guide", "Go");
    EXPECT_EQ(Label("FreeMess/Title"), "Title");
    EXPECT_EQ(Label("FreeMess/Guide"), "Guide");
    EXPECT_EQ(Label("FreeMess/Ok/Caption"), "Go");
    EXPECT_TRUE(Shown("FreeMess"));
    Press("FreeMess/Ok");
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(Shown("WiredMark"));
    // The code's actions are gone, closing included: the caller adds what the button does.
    EXPECT_TRUE(Shown("FreeMess"));

    popups->SetButtonGuideFreeMess(true);
    EXPECT_TRUE(Shown("FreeMess/Ok/Badge"));
    popups->SetButtonGuideFreeMess(false);
    EXPECT_FALSE(Shown("FreeMess/Ok/Badge"));
}

TEST_F(IW_FreeMessTest, SkipOfferOpenedTwiceAsksForOneVideo) {
    int notAvailable = 0;
    auto* skip = At("SkipVideo")->GetComponent<ShowRewardedController>();
    // Counts the placement's answer next to the action wired in the data, which calls ShowFail on
    // the same event.
    skip->_onRewardedAdsNotAvailable.AddListener([&] { ++notAvailable; });

    popups->SkipFunc();
    popups->SkipFunc();
    EXPECT_EQ(Label("FreeMess/Title"), "Skip Level");
    EXPECT_EQ(Label("FreeMess/Guide"), "Do you want skip this level by watching a short video ?");
    EXPECT_EQ(Label("FreeMess/Ok/Caption"), "Watch");
    EXPECT_TRUE(Shown("FreeMess/Ok/Badge"));
    // Two openings leave one listener. If the second had been added to the first, a single press
    // would ask for two videos.
    EXPECT_EQ(popups->okFreeMess->onClick.RuntimeListenerCount(), 1);

    // Time is stopped as it would be around an ad, so the later check for 1 proves that the
    // failure path starts it again.
    engine::Time::SetTimeScale(0);
    // One press runs the whole chain: the button asks the placement for a video, the placement
    // reports none available, and ShowFail fills the same popup with the warning.
    Press("FreeMess/Ok");
    EXPECT_EQ(notAvailable, 1);
    // No video: the scene wires the placement's answer to the warning, which reopens the popup.
    EXPECT_EQ(Label("FreeMess/Title"), "Warning");
    EXPECT_EQ(Label("FreeMess/Guide"), "Video not available");
    EXPECT_EQ(Label("FreeMess/Ok/Caption"), "OK");
    EXPECT_FALSE(Shown("FreeMess/Ok/Badge"));
    EXPECT_TRUE(Shown("FreeMess"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // The warning's OK just closes the popup. The count stays at 1 below, so the skip action did
    // not remain on the button.
    Press("FreeMess/Ok");
    EXPECT_FALSE(Shown("FreeMess"));
    EXPECT_EQ(notAvailable, 1);
}

TEST_F(IW_FreeMessTest, LaterKeepsThePromptEligibleRateEndsItAndOpensTheStore) {
    popups->GotoRate();
    EXPECT_TRUE(Shown("Rate"));
    Press("Rate/Later");
    EXPECT_FALSE(Shown("Rate"));
    EXPECT_FALSE(DataPlayer::Rated());
    // The fallback of -1 tells a stored 0 from a missing value: Later writes 0, while rating
    // writes 1.
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("RateCount", -1), 0);
    EXPECT_TRUE(urls->opened.empty());

    popups->GotoRate();
    Press("Rate/RateNow");
    EXPECT_FALSE(Shown("Rate"));
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("RateCount", -1), 1);
    EXPECT_TRUE(DataPlayer::Rated());
    EXPECT_EQ(urls->opened, std::vector<std::string>{"market://details?id=com.nimbrel.inkward"});
}

TEST_F(IW_FreeMessTest, SettingsOpenAndClose) {
    popups->GotoSettings();
    EXPECT_TRUE(Shown("Setting"));
    popups->CloseSettingFunc();
    EXPECT_FALSE(Shown("Setting"));
}

TEST_F(IW_FreeMessTest, SkipVideoRewardedWinsTheLevelWithoutALimit) {
    DataPlayer::SetLevelIndex(250);
    At("GameOver")->SetActive(true);
    // Music off and time stopped are the state an ad leaves behind; the rewarded call has to undo
    // both.
    AudioManage::Instance->TurnBGMusic(false);
    engine::Time::SetTimeScale(0);

    // An ad closed without a reward must not touch the level or the open panel.
    popups->OnRewardCLosedUIGameSkip(false);
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 250);
    EXPECT_TRUE(Shown("GameOver"));

    popups->OnRewardCLosedUIGameSkip(true);
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 251);
    // Drops the values held in memory, so the next read has to come from the store.
    DataPlayer::ResetForTests();
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 251) << "not saved";
    EXPECT_FALSE(Shown("GameOver"));
    EXPECT_TRUE(Shown("GameWin"));
    // GotoGameWin alone gives one jingle, as the win panel's test shows; a rewarded skip is
    // expected to give two.
    EXPECT_EQ(Plays("win"), 2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(AudioManage::Instance->bgSource->enabled());
    EXPECT_TRUE(Sounding("music"));
}

TEST_F(IW_FreeMessTest, HintVideoRewardedAddsOneHint) {
    engine::Time::SetTimeScale(0);
    popups->OnRewardClosedUIGameHint2(false);
    // A fresh store starts with one hint, so a closed video without a reward leaves 1 and a
    // rewarded one makes it 2.
    EXPECT_EQ(DataPlayer::GetHintCount(), 1);
    popups->OnRewardClosedUIGameHint2(true);
    EXPECT_EQ(DataPlayer::GetHintCount(), 2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(IW_FreeMessTest, AdResultRestoresTimeAndMusic) {
    AudioManage::Instance->TurnBGMusic(false);
    engine::Time::SetTimeScale(0);
    // Show opens no panel here: it is the handler that sets the time scale back to 1 and turns the
    // music source on again.
    popups->Show();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Sounding("music"));
}

TEST_F(IW_FreeMessTest, PrivacyLinkOpensThePolicyPage) {
    popups->OpenBrevikLink();
    EXPECT_EQ(urls->opened, std::vector<std::string>{"https://nimbrel.com/privacy-policy-brevik.html"});
}

TEST_F(IW_FreeMessTest, OfflineBannerFollowsTheNetworkWithinTenSeconds) {
    EXPECT_FALSE(Shown("NoInternet"));
    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
    // Running one full check interval gives the repeating check time to notice the change,
    // wherever in its cycle it stood.
    Seconds(IW_FreeMess::INTERNET_CHECK_SECONDS);
    EXPECT_TRUE(Shown("NoInternet"));
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Seconds(IW_FreeMess::INTERNET_CHECK_SECONDS);
    EXPECT_FALSE(Shown("NoInternet"));

    // Switched off and on again (which ends routines), the popup layer keeps checking.
    popups->gameObject()->SetActive(false);
    popups->gameObject()->SetActive(true);
    // The network drops only after the canvas is active again, so the banner can come only from a
    // check that runs after the restart.
    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
    Seconds(IW_FreeMess::INTERNET_CHECK_SECONDS);
    EXPECT_TRUE(Shown("NoInternet"));
}

TEST_F(IW_FreeMessTest, OfflineAtStartShowsTheBannerAtOnceAlsoWhileTheGameIsPaused) {
    // The controller from the constructor has to go first; otherwise it would keep Instance and
    // the one in the new scene would be removed as a copy.
    engine::Destroy(popups->gameObject());
    Frames(1);
    // Set before the scene loads, so the controller's first check already finds no network.
    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
    // With the time scale at 0 a wait in game time would never end, so the repeated check has to
    // count real time for the banner to go away below.
    engine::Time::SetTimeScale(0);
    WriteScene("Again", {PopupObject()});
    LoadNow("Again");
    Frames(1);
    // The helpers look things up through this Ref, so it has to follow the new controller.
    popups = IW_FreeMess::Instance.Get();
    ASSERT_TRUE(popups);
    EXPECT_TRUE(Shown("NoInternet"));
    engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Seconds(IW_FreeMess::INTERNET_CHECK_SECONDS);
    EXPECT_FALSE(Shown("NoInternet"));
}

TEST_F(IW_FreeMessTest, TheFirstControllerStaysWhenALaterSceneBringsAnother) {
    WriteScene("MainMenu", {PopupObject("PopupsCopy")});
    // The different name lets Find show that the copy's whole object is gone, not just its
    // controller.
    LoadNow("MainMenu");
    Frames(1);
    EXPECT_EQ(IW_FreeMess::Instance.Get(), popups.Get());
    EXPECT_EQ(engine::GameObject::Find("PopupsCopy"), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<IW_FreeMess>().size(), 1u);
    // Opening a panel shows that the first controller still reaches its own objects after the copy
    // was removed.
    popups->GotoSettings();
    EXPECT_TRUE(Shown("Setting"));
}

}  // namespace
