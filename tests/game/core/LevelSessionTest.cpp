// The level session: the protection countdown, the one decision of a level and what follows it,
// hints, the rating prompt, the level template and the camera.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "CoreSceneTest.h"
#include "game/core/IW_GameHint.h"
#include "game/core/IW_GameManager.h"
#include "game/core/LevelRandom.h"
#include "game/core/TimeProtectControl.h"
#include "game/shell/IW_FreeMess.h"
#include "game/shell/ShowRewardedController.h"
#include "game/shell/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/render/LineRenderer.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace coretest;
using engine::GameObject;

// Builds a list from text without touching a file or the cache. The text must be valid JSON,
// because parse throws otherwise; a list that is refused fails the test here with its error.
// EXPECT is used because ASSERT cannot return from a function that has a result.
std::shared_ptr<const IW_LevelData> LevelDataOf(const char* json) {
    std::string error;
    auto data = IW_LevelData::FromJson(nlohmann::json::parse(json), "test", error);
    EXPECT_TRUE(data) << error;
    return data;
}

class LevelSessionTest : public CoreSceneTest {
protected:
    // The level controller with its labels, video badge and hint placement, at the stored level.
    IW_GameUIControl* CreateControl(int level, std::shared_ptr<const IW_LevelData> levelData = nullptr) {
        // The level reaches the controller through DataPlayer, not through a field, so it is
        // stored before the controller exists.
        DataPlayer::SetLevelIndex(level);
        GameObject* ui = Create("GameUI");
        levelLabel = CreateUi("LevelText")->AddComponent<engine::Text>();
        hintLabel = CreateUi("HintText")->AddComponent<engine::Text>();
        adsLamp = CreateUi("AdsLamp")->AddComponent<engine::Image>();
        // The badge starts switched off, so a test that finds it on knows that the controller did
        // it.
        adsLamp->gameObject()->SetActive(false);
        placement = Create("HintRewarded")->AddComponent<ShowRewardedController>();
        // A request for a video ends in this event here, which lets the hint test count requests
        // without showing anything.
        placement->_onRewardedAdsNotAvailable.AddListener([this] { ++videoRequests; });
        winfx = Create("WinFx");
        winfx->SetActive(false);
        // As from a scene file: the fields are set before the controller enters the world.
        auto made = std::make_unique<IW_GameUIControl>();
        // The plain pointer is taken before AttachComponent receives the unique_ptr; afterwards
        // made is empty and the object owns the controller.
        IW_GameUIControl* control = made.get();
        control->LevelData = std::move(levelData);
        control->_levelTxt = levelLabel;
        control->hintRemainTxt = hintLabel;
        control->adsLamp = adsLamp;
        control->hintRewardedController = placement;
        control->winfx = winfx;
        ui->AttachComponent(std::move(made));
        return control;
    }

    // Also fills label, which stays null in tests that do not call this. The text is added before
    // the countdown, on the same object, and the countdown's own txt field is not set.
    TimeProtectControl* CreateCountdown() {
        GameObject* o = CreateUi("TimeProtect");
        label = o->AddComponent<engine::Text>();
        return o->AddComponent<TimeProtectControl>();
    }

    // The popup controller with the panels this Part opens, all closed.
    IW_FreeMess* CreatePopups() {
        GameObject* o = Create("FreeMess");
        auto* popups = o->AddComponent<IW_FreeMess>();
        auto panel = [this](const char* name) {
            GameObject* p = Create(name);
            p->SetActive(false);
            return p;
        };
        popups->panelGameWin = panel("PanelWin");
        popups->panelRate = panel("PanelRate");
        popups->panelGameFreeMess = panel("PanelFreeMess");
        // Unlike the panels made by the lambda, this one is left active, so the test of the
        // unavailable video can see it being closed.
        popups->panelAds = Create("PanelAds");
        popups->txtTilteFreeMess = CreateUi("Title")->AddComponent<engine::Text>();
        popups->okFreeMess = CreateUi("Ok")->AddComponent<engine::Button>();
        return popups;
    }

    engine::Text* levelLabel = nullptr;
    engine::Text* hintLabel = nullptr;
    engine::Text* label = nullptr;
    engine::Image* adsLamp = nullptr;
    ShowRewardedController* placement = nullptr;
    GameObject* winfx = nullptr;
    int videoRequests = 0;
};

TEST_F(LevelSessionTest, CountdownShowsEachSecondAndWinsInTheFrameItShowsZero) {
    IW_FreeMess* popups = CreatePopups();
    // The design list has no entry for level 4: three seconds.
    IW_GameUIControl* control = CreateControl(4, LevelDataOf(R"({"allLevelDatas": [{"timeProtect": 9}]})"));
    TimeProtectControl* countdown = CreateCountdown();
    // One frame lets the new components start, so that the countdown is already listening when the
    // event is raised by hand below.
    Frames(1);
    EXPECT_FALSE(label->enabled());
    EXPECT_EQ(levelLabel->text, "Level 4");

    // Stands for a finished line: this test has no drawer, and the countdown needs nothing but the
    // event.
    LinesDrawer::onCompleteDrawing.Invoke();
    EXPECT_TRUE(label->enabled());
    EXPECT_EQ(label->text, "3");

    // Each change of the text is kept with its frame number. The first "3" is missing from the
    // list because it is already shown before the loop begins.
    std::vector<std::pair<int, std::string>> shown;
    std::optional<int> wonAt;
    // Five seconds are more than the three of the countdown, so a further change after "0" would
    // appear in the list and fail the comparison. They also leave room for the win popup, which
    // comes one second after the win.
    for (int frame = 1; frame <= 5 * FRAMES_PER_SECOND; ++frame) {
        const std::string before = label->text;
        Frames(1);
        if (label->text != before) shown.emplace_back(frame, label->text);
        // Only the first frame with the win is kept. It must equal the frame in which "0" appears,
        // so a win one frame later fails.
        if (control->wasPassPlay && !wonAt) wonAt = frame;
    }
    const std::vector<std::pair<int, std::string>> expected{
        {FRAMES_PER_SECOND, "2"}, {2 * FRAMES_PER_SECOND, "1"}, {3 * FRAMES_PER_SECOND, "0"}};
    EXPECT_EQ(shown, expected);
    ASSERT_TRUE(wonAt);
    EXPECT_EQ(*wonAt, 3 * FRAMES_PER_SECOND);
    EXPECT_EQ(countdown->timeCountDown, 0);
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 5);
    EXPECT_EQ(Passed(), 1);
    EXPECT_TRUE(winfx->activeSelf());
    EXPECT_TRUE(popups->panelGameWin->activeSelf());
}

TEST_F(LevelSessionTest, WinPopupComesOneSecondLaterInRealTime) {
    IW_FreeMess* popups = CreatePopups();
    IW_GameUIControl* control = CreateControl(3);
    Frames(1);
    // With game time stopped, a delay measured in scaled time would never end, so the popup can
    // only come from real time.
    engine::Time::SetTimeScale(0);
    control->UIGameWin();
    // Stops one frame short of the second, and the single frame after it completes the second. The
    // pair pins the delay to the exact frame.
    Frames(FRAMES_PER_SECOND - 1);
    EXPECT_FALSE(popups->panelGameWin->activeSelf());
    Frames(1);
    EXPECT_TRUE(popups->panelGameWin->activeSelf());
}

TEST_F(LevelSessionTest, LossThenCountdownAtZeroChangesNothing) {
    IW_FreeMess* popups = CreatePopups();
    IW_GameUIControl* control = CreateControl(4);
    CreateCountdown();
    Frames(1);
    LinesDrawer::onCompleteDrawing.Invoke();
    // The loss comes after the countdown has begun, so both ends of the level are under way and
    // the first decision has to stand.
    control->UIGameOver();
    // Capturing can begin after the loss because the replay is requested by the delayed
    // continuation, during the frames below.
    engine::LogCapture log;
    Frames(4 * FRAMES_PER_SECOND);
    // The loss continuation asked for the replay (this test has no game scene to load).
    EXPECT_TRUE(log.Contains("InkwardPrototype", engine::LogLevel::Error));
    // The countdown itself is not stopped by the loss. It still reaches "0", but the win that it
    // asks for then has no effect: the level, the passed count and the popup stay as they were.
    EXPECT_EQ(label->text, "0");
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 4);
    EXPECT_EQ(Passed(), 0);
    EXPECT_EQ(Failed(), 1);
    EXPECT_FALSE(winfx->activeSelf());
    EXPECT_FALSE(popups->panelGameWin->activeSelf());
}

TEST_F(LevelSessionTest, TwoHazardsInOneFrameGiveOneReportAndOnePopup) {
    IW_GameUIControl* control = CreateControl(4);
    Frames(1);
    control->UIGameOver();
    control->UIGameOver();
    // A win after the loss is refused as well, so the level remains lost and the stored level
    // remains 4.
    control->UIGameWin();
    EXPECT_EQ(Failed(), 1);
    EXPECT_EQ(Passed(), 0);
    // One playing tween is the delayed continuation of the first loss. A second one would mean
    // that a later call had also scheduled something.
    EXPECT_EQ(engine::Tweens::TotalPlaying(), 1);
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 4);
}

// Here level is the one being won, stored is the level expected afterwards, and rearmsRating is
// the expected value of canShowrate after the win.
struct WinCase {
    const char* name;
    int level;
    int stored;
    bool rearmsRating;
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const WinCase& c, std::ostream* os) {
    *os << c.name;
}

class WinTest : public LevelSessionTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinTest, StoresTheNextLevelAndFoldsBackAfterTheLast) {
    IW_GameUIControl* control = CreateControl(GetParam().level);
    Frames(1);
    // Cleared after the first frame, so a true value afterwards can only come from the win.
    DataPlayer::canShowrate = false;
    control->UIGameWin();
    EXPECT_EQ(DataPlayer::GetLevelIndex(), GetParam().stored);
    EXPECT_EQ(DataPlayer::canShowrate, GetParam().rearmsRating);
    EXPECT_EQ(Passed(), 1);
    // Forgets what DataPlayer holds in memory, so the next read shows whether the win really
    // reached the storage.
    DataPlayer::ResetForTests();  // as after a restart of the app
    EXPECT_EQ(DataPlayer::GetLevelIndex(), GetParam().stored);
}

// Winning 249 stores 250, but winning 250 stores 100 instead of 251. Winning 5 leads to level 6,
// where the rating prompt can open, so the flag is set again; winning 6 leads to 7 and leaves it
// false.
INSTANTIATE_TEST_SUITE_P(Levels, WinTest,
                         ::testing::Values(WinCase{"Level249", 249, 250, false},
                                           WinCase{"Level250", 250, 100, false},
                                           WinCase{"Level5ArrivesAtRatingLevel", 5, 6, true},
                                           WinCase{"Level6", 6, 7, false}),
                         [](const ::testing::TestParamInfo<WinCase>& info) { return info.param.name; });

// The two conditions besides the level differ in kind: rated belongs to the player, while
// canShowrate is a switch that leaving for the menu turns off. The opens member is the expected
// result.
struct RatingCase {
    const char* name;
    int level;
    bool rated;
    bool canShowrate;
    bool opens;
};

void PrintTo(const RatingCase& c, std::ostream* os) {
    *os << c.name;
}

class RatingTest : public LevelSessionTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingTest, OpensOnEligibleLevelsOnlyForPlayersNotRated) {
    IW_FreeMess* popups = CreatePopups();
    DataPlayer::SetRated(GetParam().rated);
    // Both conditions are set before the controller is created, since the decision has been taken
    // by the end of its first frame.
    DataPlayer::canShowrate = GetParam().canShowrate;
    CreateControl(GetParam().level);
    Frames(1);
    EXPECT_EQ(popups->panelRate->activeSelf(), GetParam().opens);
}

// Levels 6, 11 and 1 all leave a remainder of 1 when divided by 5, yet level 1 must not open the
// prompt. A rule built on the remainder alone would fail the last case.
INSTANTIATE_TEST_SUITE_P(Levels, RatingTest,
                         ::testing::Values(RatingCase{"Level6", 6, false, true, true},
                                           RatingCase{"Level11", 11, false, true, true},
                                           RatingCase{"Level6Rated", 6, true, true, false},
                                           RatingCase{"Level6AfterMenu", 6, false, false, false},
                                           RatingCase{"Level7", 7, false, true, false},
                                           RatingCase{"Level1", 1, false, true, false}),
                         [](const ::testing::TestParamInfo<RatingCase>& info) { return info.param.name; });

class HintAtStartTest : public LevelSessionTest,
                        public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(HintAtStartTest, FirstTwoLevelsStartWithTheGuideShown) {
    // The controller gets no reference to the guide and finds it by this name, so the object has
    // to exist before the controller starts.
    GameObject* guide = Create(IW_GameUIControl::HINT_OBJECT_NAME);
    IW_GameUIControl* control = CreateControl(GetParam().first);
    Frames(1);
    EXPECT_EQ(control->hint.Get(), guide);
    EXPECT_EQ(guide->activeSelf(), GetParam().second);
    EXPECT_EQ(hintLabel->text, "1");
    // Showing the guide on the first levels costs nothing. The label shows the default of one
    // hint, and no count has even been written to the store.
    EXPECT_FALSE(engine::KeyValueStore::Default().HasKey(DataPlayer::HINT_COUNT));
}

INSTANTIATE_TEST_SUITE_P(Levels, HintAtStartTest,
                         ::testing::Values(std::pair{1, true}, std::pair{2, true}, std::pair{3, false}));

TEST_F(LevelSessionTest, HintsAreSpentThenPaidForByVideo) {
    GameObject* guide = Create(IW_GameUIControl::HINT_OBJECT_NAME);
    IW_GameUIControl* control = CreateControl(8);
    Frames(1);
    EXPECT_EQ(hintLabel->text, "1");
    EXPECT_FALSE(adsLamp->gameObject()->activeSelf());

    control->UIGameHint();
    EXPECT_TRUE(guide->activeSelf());
    EXPECT_EQ(DataPlayer::GetHintCount(), 0);
    EXPECT_EQ(hintLabel->text, "0");
    // The badge is looked at only after another frame, while the label above is already right when
    // UIGameHint returns.
    Frames(1);
    EXPECT_TRUE(adsLamp->gameObject()->activeSelf());

    // With no hints left, the same button asks for a video instead. The count stays at 0 and does
    // not go negative, and nothing is granted until the video reports back.
    control->UIGameHint();
    EXPECT_EQ(videoRequests, 1);
    EXPECT_EQ(DataPlayer::GetHintCount(), 0);

    // The clock is stopped by hand so that the return to 1 after the reward is visible.
    engine::Time::SetTimeScale(0);
    // The two outcomes are tried on two different callbacks: the first is told that no reward was
    // earned and must grant nothing, the second grants one hint.
    control->OnRewardClosedUIGameHint(false);
    EXPECT_EQ(DataPlayer::GetHintCount(), 0);
    control->OnRewardClosedUIGameHint2(true);
    EXPECT_EQ(DataPlayer::GetHintCount(), 1);
    EXPECT_EQ(hintLabel->text, "1");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    Frames(1);
    EXPECT_FALSE(adsLamp->gameObject()->activeSelf());
}

// The seconds member is the value expected from GetTimeCountdown, and levelData is the text of the
// whole list.
struct CountdownCase {
    const char* name;
    const char* levelData;  // null: no asset
    int level;
    int seconds;
};

void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeCountdownTest : public LevelSessionTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(TimeCountdownTest, ReadsTheLevelEntryOrFallsBackToThreeSeconds) {
    const CountdownCase& c = GetParam();
    IW_GameUIControl* control = CreateControl(c.level, c.levelData ? LevelDataOf(c.levelData) : nullptr);
    // No frame is run: the value depends only on the stored level and the asset field, both set
    // before the controller is attached.
    EXPECT_EQ(control->GetTimeCountdown(), c.seconds);
}

// An entry of 0 seconds is a real value and must not be taken for a missing one: level 2 gives 0.
// Level 3 lies past the two entries and level 0 before the first, so both give 3.
constexpr const char* TWO_LEVELS = R"({"allLevelDatas": [{"timeProtect": 5}, {"timeProtect": 0}]})";
INSTANTIATE_TEST_SUITE_P(Entries, TimeCountdownTest,
                         ::testing::Values(CountdownCase{"NoAsset", nullptr, 1, 3},
                                           CountdownCase{"FirstEntry", TWO_LEVELS, 1, 5},
                                           CountdownCase{"ZeroSecondsEntry", TWO_LEVELS, 2, 0},
                                           CountdownCase{"PastTheList", TWO_LEVELS, 3, 3},
                                           CountdownCase{"LevelZero", TWO_LEVELS, 0, 3}),
                         [](const ::testing::TestParamInfo<CountdownCase>& info) { return info.param.name; });

TEST_F(LevelSessionTest, SkipVideoWinsTheLevelAndRestoresTime) {
    IW_GameUIControl* control = CreateControl(12);
    Frames(1);
    engine::Time::SetTimeScale(0);
    // The refused reward is tried first because the accepted one decides the level for good. It
    // must leave both the level and the stopped clock alone.
    control->OnRewardCLosedUIGameSkip(false);
    EXPECT_FALSE(control->wasPassPlay);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    control->OnRewardCLosedUIGameSkip(true);
    EXPECT_TRUE(control->wasPassPlay);
    EXPECT_EQ(DataPlayer::GetLevelIndex(), 13);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(LevelSessionTest, VideoNotAvailableShowsTheWarningThatOkCloses) {
    IW_FreeMess* popups = CreatePopups();
    IW_GameUIControl* control = CreateControl(12);
    Frames(1);
    control->ShowFail();
    EXPECT_TRUE(popups->panelGameFreeMess->activeSelf());
    EXPECT_EQ(popups->txtTilteFreeMess->text, "Warning");
    EXPECT_FALSE(popups->panelAds->activeSelf());
    // The click goes through the button's own event and nothing in the test adds a listener, so
    // the popup controller must have connected the button itself.
    popups->okFreeMess->onClick.Invoke();
    EXPECT_FALSE(popups->panelGameFreeMess->activeSelf());
}

TEST_F(LevelSessionTest, SettingsLeaveForTheMenuWithoutRatingOrTweens) {
    // The menu scene needs a file, because leaving the level really loads it. Its object is called
    // Menu, unlike the MenuCanvas made below, so finding Menu proves that it came from the file.
    assets.Write("scenes/MainMenu.json", R"({"name": "MainMenu", "objects": [{"name": "Menu"}]})");
    GameObject* menu = Create("MenuCanvas");
    GameObject* home = Create("Home");
    home->transform()->SetParent(menu->transform());
    home->SetActive(false);
    menu->AddComponent<UIManager>()->UiHome = home;
    IW_GameUIControl* control = CreateControl(6);
    Frames(1);
    control->UIGameOver();  // leaves a delayed popup pending
    // Set again after the controller has started, so the false value below can only come from
    // UIGameSetting.
    DataPlayer::canShowrate = true;
    control->UIGameSetting();
    EXPECT_FALSE(DataPlayer::canShowrate);
    // The loss popup is still waiting when the player leaves. It has to be cancelled, or its
    // continuation would run after the level has gone.
    EXPECT_EQ(engine::Tweens::TotalPlaying(), 0);
    EXPECT_TRUE(home->activeSelf());
    // The change of scene happens during the next frame, not inside UIGameSetting, so the scene
    // name is read only after it.
    Frames(1);
    EXPECT_EQ(eng->ActiveSceneName(), "MainMenu");
    EXPECT_NE(engine::GameObject::Find("Menu"), nullptr);
}

TEST_F(LevelSessionTest, CountdownLeavesTheEventWhenDestroyed) {
    CreateControl(3);
    TimeProtectControl* countdown = CreateCountdown();
    Frames(1);
    // The count of one belongs to the countdown alone: the controller, which is also present, does
    // not listen to this event.
    EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), 1);
    engine::Destroy(countdown->gameObject());
    // Destroy takes effect during the frame, so the subscription is checked only after it.
    Frames(1);
    EXPECT_EQ(LinesDrawer::onCompleteDrawing.Count(), 0);
}

// A null created means that no level can be built, and the test then expects exactly one logged
// error. The logged member is last and has a default, so cases without a particular message can
// leave it out.
struct TemplateCase {
    const char* name;
    std::vector<int> templates;  // levels that have a template
    int stored;
    const char* created;  // root object expected in the scene, or null
    int storedAfter;
    const char* logged = nullptr;  // an error expected in the log
};

void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelTemplateTest : public LevelSessionTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(LevelTemplateTest, CreatesTheStoredLevelOrStepsBackOne) {
    const TemplateCase& c = GetParam();
    for (int level : c.templates) {
        const std::string name = "Level" + std::to_string(level);
        // The root object carries the same name as its template, which is how the test can tell by
        // Find which level was built.
        assets.Write("resources/gamelevels/" + name + ".json",
                     R"({"name": ")" + name + R"(", "root": {"name": ")" + name + R"("}})");
    }
    DataPlayer::SetLevelIndex(c.stored);
    engine::LogCapture log;
    // The checks follow without a frame in between: adding the manager is enough to choose the
    // level, build it and correct the stored number.
    Create("GameManager")->AddComponent<IW_GameManager>();
    if (c.created)
        EXPECT_NE(engine::GameObject::Find(c.created), nullptr);
    else
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(DataPlayer::GetLevelIndex(), c.storedAfter);
    if (c.logged) {
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.logged;
    }
    // The result is static and can be read without the manager. Its level number is compared only
    // when a level was built.
    EXPECT_EQ(IW_GameManager::lastBuilt.ok, c.created != nullptr);
    if (c.created) {
        EXPECT_EQ("Level" + std::to_string(IW_GameManager::lastBuilt.level), c.created);
    }
    Frames(1);
}

// A missing level steps back once: 5 becomes 4, and 251 becomes 250. With only level 3 present, 5
// and 4 are both missing, so nothing is built and 5 stays stored. Numbers far outside the range go
// to the nearest end with an error that names them; INT_MAX is there because adding one to it
// would overflow.
INSTANTIATE_TEST_SUITE_P(Templates, LevelTemplateTest,
                         ::testing::Values(TemplateCase{"Present", {4, 5}, 5, "Level5", 5},
                                           TemplateCase{"MissingStepsBack", {4}, 5, "Level4", 4},
                                           TemplateCase{"SkippedPastTheLast", {250}, 251, "Level250", 250},
                                           TemplateCase{"BothMissingKeepsTheLevel", {3}, 5, nullptr, 5},
                                           TemplateCase{"StoredZeroPlaysTheFirst", {1, 2, 3}, 0, "Level1", 1,
                                                        "Stored level 0 has no level template (the levels are 1 to 3); playing level 1"},
                                           TemplateCase{"StoredBelowZeroPlaysTheFirst", {1, 2, 3}, -5, "Level1", 1,
                                                        "Stored level -5"},
                                           TemplateCase{"StoredFarBeyondPlaysTheLast", {1, 2, 3}, 99999, "Level3", 3,
                                                        "Stored level 99999"},
                                           TemplateCase{"StoredHighestIntPlaysTheLast", {1, 2, 3}, INT_MAX, "Level3", 3,
                                                        "Stored level 2147483647"}),
                         [](const ::testing::TestParamInfo<TemplateCase>& info) { return info.param.name; });

struct ScreenCase {
    int width;
    int height;
    float size;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class CameraFitTest : public LevelSessionTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraFitTest, HeightFollowsTheScreenShape) {
    assets.Write("resources/gamelevels/Level1.json", R"({"name": "Level1", "root": {"name": "Level1"}})");
    // The screen shape is set before the manager exists, because the camera is expected to be
    // fitted as soon as the manager is added.
    engine::Screen::SetResolution(GetParam().width, GetParam().height);
    engine::Camera* camera = CreateCamera();
    camera->orthographicSize = 1;
    Create("GameManager")->AddComponent<IW_GameManager>();
    EXPECT_FLOAT_EQ(camera->orthographicSize, GetParam().size);
}

// The expected size is 5.4 times height divided by width, so the visible width stays the same:
// 1920 / 1080 * 5.4 = 9.6 and 2400 / 1080 * 5.4 = 12. Equal shapes such as 1080 by 1920 and 1440
// by 2560 give equal sizes.
INSTANTIATE_TEST_SUITE_P(Screens, CameraFitTest,
                         ::testing::Values(ScreenCase{1080, 1920, 9.6f}, ScreenCase{1080, 2400, 12.0f},
                                           ScreenCase{1440, 2560, 9.6f}, ScreenCase{1200, 1200, 5.4f}));

TEST_F(LevelSessionTest, CameraMadeAfterTheManagerIsFittedBeforeTheFirstFrame) {
    assets.Write("resources/gamelevels/Level1.json", R"({"name": "Level1", "root": {"name": "Level1"}})");
    // No camera exists yet when the manager enters, so the fit cannot happen at that moment and
    // has to be made up for by the end of the first frame.
    Create("GameManager")->AddComponent<IW_GameManager>();
    engine::Camera* camera = CreateCamera();
    camera->orthographicSize = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f);
}

TEST_F(LevelSessionTest, GuideLineRunsThroughItsChildPoints) {
    assets.Write("resources/hint/Hint.json", R"({"name": "Hint", "root": {"name": "Hint", "position": [1, 0],
      "components": [{"type": "LineRenderer"}, {"type": "IW_GameHint", "lineHint": {"ref": "."}}],
      "children": [{"name": "P0", "position": [0, 0]}, {"name": "P1", "position": [1, 2]}, {"name": "P2", "position": [3, 1]}]}})");
    // The root stands at x = 1 and the children are placed relative to it, so their x values 0, 1
    // and 3 become 1, 2 and 4 in the line. The renderer is filled by Instantiate alone, with no
    // frame run.
    GameObject* hint = engine::TemplateRef("hint/Hint").Instantiate();
    auto* renderer = hint->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(renderer->positionCount(), 3);
    EXPECT_FLOAT_EQ(renderer->GetPosition(0).x, 1);
    EXPECT_FLOAT_EQ(renderer->GetPosition(1).x, 2);
    EXPECT_FLOAT_EQ(renderer->GetPosition(1).y, 2);
    EXPECT_FLOAT_EQ(renderer->GetPosition(2).x, 4);
    EXPECT_EQ(hint->GetComponent<IW_GameHint>()->hintPoint.size(), 3u);
}

// The level screen as a scene file describes it: every core component with its data fields, and a
// button whose click calls the controller by name.
constexpr const char* LEVEL_SCREEN = R"({"name": "Screen", "root": {"name": "Screen", "children": [
  {"name": "GameUI", "components": [{"type": "IW_GameUIControl", "LevelData": {"asset": "leveldata/Short"},
     "_levelTxt": {"ref": "LevelText"}, "winfx": {"ref": "WinFx"}, "hintRemainTxt": {"ref": "HintText"},
     "hintRewardedController": {"ref": "HintRewarded"}, "adsLamp": {"ref": "AdsLamp"}}]},
  {"name": "LevelText", "rect": {}, "components": [{"type": "Text"}]},
  {"name": "HintText", "rect": {}, "components": [{"type": "Text"}]},
  {"name": "AdsLamp", "rect": {}, "components": [{"type": "Image"}]},
  {"name": "WinFx", "active": false},
  {"name": "HintRewarded", "components": [{"type": "ShowRewardedController"}]},
  {"name": "HintButton", "rect": {}, "components": [{"type": "Image"}, {"type": "Button",
     "onClick": [{"target": "GameUI", "component": "IW_GameUIControl", "method": "UIGameHint"}]}]},
  {"name": "TimeProtect", "rect": {}, "components": [{"type": "Text"}, {"type": "TimeProtectControl", "txt": {"ref": "TimeProtect"}}]},
  {"name": "Drawer", "components": [{"type": "LinesDrawer", "lineTemplate": {"template": "line/Line"},
     "cantDrawOverLayer": ["CantDrawOver"], "lineColor": {"colors": [[0, [0.1, 0.1, 0.1, 1]], [1, [0.3, 0.3, 0.3, 1]]]},
     "linePointsMinDistance": 0.1, "lineWidth": 0.2}]},
  {"name": "UI", "components": [{"type": "UITest"}]},
  {"name": "Stickman", "tag": "Player", "components": [{"type": "TriggerWithDangerObj"},
     {"type": "TriggerWithLineDrawn", "canCol": true}, {"type": "IW2_DangerTrigger"}]},
  {"name": "Saw", "components": [{"type": "DangerObject"}]},
  {"name": "SafeZone", "components": [{"type": "PeaceRangeNew"}]}]}})";

// A reference of "." names the object that holds the component, so the line uses the body,
// renderer and collider beside it, while lineFalse points to the child's renderer.
constexpr const char* LINE = R"({"name": "Line", "root": {"name": "Line", "components": [
  {"type": "Rigidbody2D"}, {"type": "LineRenderer"}, {"type": "EdgeCollider2D"},
  {"type": "Line", "lineRenderer": {"ref": "."}, "edgeCollider": {"ref": "."}, "rigidBody": {"ref": "."},
   "pointsMinDistance": 0.1, "cantDraw": ["CantDrawOver"], "lineFalse": {"ref": "Preview"}}],
  "children": [{"name": "Preview", "components": [{"type": "LineRenderer"}]}]}})";

TEST_F(LevelSessionTest, LevelScreenBuiltFromDataServesItsButtons) {
    assets.Write("resources/levelscreen/Screen.json", LEVEL_SCREEN);
    assets.Write("resources/line/Line.json", LINE);
    assets.Write("resources/leveldata/Short.json", R"({"allLevelDatas": [{"timeProtect": 7}]})");
    // The list file has just been written, so the cache is emptied to make sure that it is this
    // file that gets read.
    IW_LevelData::ClearCache();
    DataPlayer::SetLevelIndex(1);
    // Capturing starts before the screen is built, so that errors from reading its data are
    // counted as well as those from the first frame.
    engine::LogCapture log;
    GameObject* screen = engine::TemplateRef("levelscreen/Screen").Instantiate();
    ASSERT_NE(screen, nullptr);
    Frames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    auto* control = IW_GameUIControl::Instance.Get();
    ASSERT_NE(control, nullptr);
    // Seven differs from the fallback of three, so the value must have come from the asset named
    // in the data.
    EXPECT_EQ(control->GetTimeCountdown(), 7);
    EXPECT_EQ(screen->transform()->Find("LevelText")->GetComponent<engine::Text>()->text, "Level 1");
    auto* drawer = screen->transform()->Find("Drawer")->GetComponent<LinesDrawer>();
    EXPECT_FLOAT_EQ(drawer->lineWidth, 0.2f);
    // The layer name in the data becomes a mask with that layer's bit set. The lineDrawn field is
    // not in the data, and its value is compared with the layer number itself, without a shift.
    EXPECT_EQ(drawer->cantDrawOverLayer.value, 1u << LAYER_CANT_DRAW_OVER);
    EXPECT_EQ(drawer->lineDrawn.value, LAYER_LINE_DRAWN);

    // Pressing runs the onClick entry from the data, which finds the object, component and method
    // by name. The count falls from 1 to 0 only if all three were resolved.
    screen->transform()->Find("HintButton")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(DataPlayer::GetHintCount(), 0);
    EXPECT_EQ(screen->transform()->Find("HintText")->GetComponent<engine::Text>()->text, "0");
}

}  // namespace

namespace {

// A level played after others draws what it drew when played first, so a line that held holds again.
TEST_F(LevelSessionTest, EveryBuildOfALevelStartsTheSameRandomNumbers) {
    assets.Write("resources/gamelevels/Level1.json", R"({"name": "Level1", "root": {"name": "Level1"}})");
    DataPlayer::SetLevelIndex(1);
    Create("FirstBuild")->AddComponent<IW_GameManager>();
    const float first = LevelRandom::Value();
    // These draws move the generator on, so the equal value below can come only from the second
    // build starting the sequence again.
    for (int i = 0; i < 17; ++i) LevelRandom::Value();  // what an earlier level would have drawn
    Create("SecondBuild")->AddComponent<IW_GameManager>();
    // Exact equality is intended: the same start must give the identical float, not a close one.
    EXPECT_EQ(LevelRandom::Value(), first);
}

}  // namespace
