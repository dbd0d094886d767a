// From the first scene through the loading screen: where a new and a returning player end up, and
// when the app-open ad shows (remote switches, the first run of the day, the 2 s wait after the bar).
#include <algorithm>

#include "GameFlowFixture.h"
#include "game/core/GameSounds.h"
#include "game/shell/UIManager.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/SilentAudio.h"
#include "platform/device/Vibrator.h"
#include "platform/engine/Engine.h"
#include "platform/services/DateTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "sdk/services/SDKLogsPrefs.h"

namespace {

using shelltest::GameFlowTest;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(GameFlowTest, ANewPlayerGoesFromTheLoadingScreenStraightIntoLevelOne) {
    Launch();
    ASSERT_TRUE(UntilScene(SceneNames::GAME, 20));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Start", "Loading2", "InkwardPrototype"}));
    ASSERT_TRUE(IW_GameUIControl::Instance);
    EXPECT_EQ(IW_GameUIControl::Instance->_levelIndex(), 1);
    ASSERT_TRUE(UIManager::Instance);
    EXPECT_FALSE(UIManager::Instance->Canvas->enabled()) << "the menu stays away on level 1";
    // The first run of the day shows no app-open ad.
    EXPECT_FALSE(Contains(LoggedEvents(), "will_show_aoa"));
    EXPECT_FALSE(Contains(LoggedEvents(), "aoa_show_success"));
}

struct AppOpenCase {
    const char* name;
    nlohmann::json remote;
    bool playedEarlierToday;
    bool adShown;
};

TEST_F(GameFlowTest, AReturningPlayerSeesTheAppOpenAdOnlyWhereTheRulesAllowThenTheMenu) {
    const AppOpenCase cases[] = {
        {"second run of the day", nlohmann::json::object(), true, true},
        {"first run of the day", nlohmann::json::object(), false, false},
        {"first run, allowed even then", {{"show_aoa_first_time_of_day", true}}, false, true},
        {"switched off remotely", {{"show_aoa_enabled", false}, {"show_aoa_first_time_of_day", true}}, true, false},
    };
    for (const AppOpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Two days on: the remote values fetched by the run before are stale, so they are fetched anew.
        Advance(48LL * 3600 * 1000);
        engine::ServicesConfig config;
        config.remoteConfig = c.remote;
        engine::ServicesConfig::SetCurrent(config);
        DataPlayer::SetLevelIndex(5);
        SDKLogsPrefs::SetLastPlayTime(c.playedEarlierToday ? engine::DateTime::Now()
                                                           : *engine::DateTime::FromParts(2020, 1, 1));
        scenes.clear();
        Launch();
        double barFullAt = -1, adAt = -1;
        bool seenLoading = false;
        ASSERT_TRUE(FramesUntil(
            [&] {
                const double now = engine::Time::realtimeSinceStartupAsDouble();
                // The loading screen goes in the frame it finishes when there is no ad to show.
                auto* loading = engine::FindObjectOfType<IW_Loading>();
                if (barFullAt < 0 && (loading ? loading->loadingBar->GetFillAmount() >= 1 : seenLoading))
                    barFullAt = now;
                seenLoading = seenLoading || loading;
                if (adAt < 0 && engine::AdScreen::IsShowingFullscreen()) adAt = now;
                return Scene() == SceneNames::MAIN_MENU;
            },
            25));
        EXPECT_EQ(scenes, (std::vector<std::string>{"Start", "Loading2", "MainMenu"}));
        EXPECT_TRUE(Shown("MenuCanvas/UiHome"));
        EXPECT_EQ(adAt >= 0, c.adShown);
        EXPECT_EQ(Contains(LoggedEvents(), "aoa_show_success"), c.adShown);
        if (c.adShown) {
            ASSERT_GE(barFullAt, 0);
            EXPECT_LE(adAt - barFullAt, 2.0 + STEP) << "the ad comes within 2 s of the full bar";
        }
        // The run counts as played today from now on.
        EXPECT_FALSE(SDKLogsPrefs::firstRunOfDay());
        Stop();
        std::filesystem::remove(_folder.File("analytics.jsonl"));
    }
}

TEST_F(GameFlowTest, SwitchesPersistAcrossARestartAndSilenceWhatTheyName) {
    DataPlayer::SetLevelIndex(5);
    Launch();
    ASSERT_TRUE(UntilScene(SceneNames::MAIN_MENU, 20));
    RunFor(1.5);  // the buttons pop in
    Tap("MenuCanvas/UiHome/SafeArea/Settings");
    ASSERT_TRUE(Shown("IW_FreeMess/PanelGameSetting"));
    const std::string card = "IW_FreeMess/PanelGameSetting/Card/";
    auto picture = [&](const char* row) { return At(card + row + "/Switch")->GetComponent<engine::Image>()->sprite.name(); };
    for (const char* row : {"Music", "Sound", "Vibration"}) EXPECT_EQ(picture(row), "toggle_on") << row;
    for (const char* row : {"Music", "Sound", "Vibration"}) Tap(card + row + "/Switch");
    for (const char* row : {"Music", "Sound", "Vibration"}) EXPECT_EQ(picture(row), "toggle_off") << row;
    Tap(card + "XSetting");
    EXPECT_FALSE(Shown("IW_FreeMess/PanelGameSetting"));

    Stop();
    Launch();
    ASSERT_TRUE(UntilScene(SceneNames::MAIN_MENU, 20));
    RunFor(1.5);  // the buttons pop in
    Tap("MenuCanvas/UiHome/SafeArea/Settings");
    for (const char* row : {"Music", "Sound", "Vibration"}) EXPECT_EQ(picture(row), "toggle_off") << row;
    Tap(card + "XSetting");
    engine::SilentAudio* audio = _runtime->audio().recorder();
    audio->ClearRecords();
    engine::Vibrator::ClearRecord();
    Tap("MenuCanvas/UiHome/SafeArea/PlayButton");
    ASSERT_TRUE(UntilScene(SceneNames::GAME, 2));
    RunFor(1);
    // What a hazard's hit asks of the sounds.
    GameSounds::Current()->SoundPlayStickmanDie();
    GameSounds::Current()->PlayerVib();
    EXPECT_EQ(audio->PlayCount("click"), 0) << "sound effects off";
    EXPECT_EQ(audio->PlayCount("death"), 0) << "sound effects off";
    EXPECT_EQ(audio->PlayCount("music"), 0) << "music off";
    EXPECT_EQ(engine::Vibrator::vibrationCount(), 0) << "vibration off";

    // Switched on again, each is heard at once.
    Tap("LevelCanvas/SettingsButton");
    ASSERT_TRUE(UntilScene(SceneNames::MAIN_MENU, 2));
    RunFor(1.5);
    Tap("MenuCanvas/UiHome/SafeArea/Settings");
    for (const char* row : {"Music", "Sound", "Vibration"}) Tap(card + row + "/Switch");
    EXPECT_GE(audio->PlayCount("music"), 1) << "music starts at once, outside a level too";
    Tap(card + "XSetting");
    EXPECT_GE(audio->PlayCount("click"), 1);
    GameSounds::Current()->PlayerVib();
    EXPECT_EQ(engine::Vibrator::vibrationCount(), 1);
}

}  // namespace
