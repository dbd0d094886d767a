// In-app update and review over the store stand-ins: versions compared as numbers, the store asked
// only for a newer configured version, the update process after the check, the review prepared
// ahead and used once with the store page as the fallback; and the small JSON and screen helpers.
#include <gtest/gtest.h>

#include "SdkServicesTest.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/engine/Log.h"
#include "sdk/services/AppVersion.h"
#include "sdk/services/InAppReviewController.h"
#include "sdk/services/InAppReviewService.h"
#include "sdk/services/InAppUpdateController.h"
#include "sdk/services/JsonHelper.h"
#include "sdk/services/PlatformUtil.h"
#include "sdk/services/RemoteConfigManager.h"

namespace {

using NimbrelFoundation::Firebase::FirebaseManager;
using NimbrelFoundation::Util::AppVersion;
using NimbrelFoundation::Util::InAppReviewController;
using NimbrelFoundation::Util::InAppReviewService;
using NimbrelFoundation::Util::InAppUpdateController;
using NimbrelFoundation::Util::JsonHelper;

TEST(AppVersionTest, PartsCompareAsNumbersAndMissingPartsAreLower) {
    EXPECT_TRUE(InAppUpdateController::IsNewerVersion("1.0.9", "1.0.10")) << "not a text comparison";
    EXPECT_FALSE(InAppUpdateController::IsNewerVersion("1.0.10", "1.0.9"));
    EXPECT_FALSE(InAppUpdateController::IsNewerVersion("1.0.0", "1.0.0"));
    EXPECT_TRUE(InAppUpdateController::IsNewerVersion("1.0", "1.0.0"));
    EXPECT_TRUE(InAppUpdateController::IsNewerVersion("1.2.3", "1.2.3.1"));
    EXPECT_TRUE(InAppUpdateController::IsNewerVersion("2.0", " 10.0 "));
    // The list walks the edges of the format: one part is too few and five are too many, a part
    // may not be empty, signed or lettered, text before or after the number is refused, and
    // 99999999999 does not fit a 32-bit integer.
    for (const char* bad :
         {"", "1", "1.", ".1", "1.0.0.0.0", "1.-1", "1.a", "v1.0", "1.0 beta", "1..0", "1.99999999999"}) {
        EXPECT_FALSE(AppVersion::Parse(bad)) << bad;
        // The installed 0.1 is lower than nearly anything a lenient parser could make of these
        // texts, so a false here comes from the refusal and not from the comparison.
        EXPECT_FALSE(InAppUpdateController::IsNewerVersion("0.1", bad)) << bad;
    }
}

class InAppUpdateTest : public SdkServicesTest {
protected:
    InAppUpdateTest() { Engine(); }

    // Puts the values and the connection state in place before Firebase and the remote config
    // start. The call itself finishes no fetch: the result arrives in the steps the test runs
    // afterwards.
    void FetchRemoteValues(nlohmann::json values, bool online = true) {
        // Starting from the current configuration keeps what a test has set before, such as
        // storeUpdateAvailable.
        engine::ServicesConfig config = engine::ServicesConfig::Current();
        config.remoteConfig = std::move(values);
        engine::ServicesConfig::SetCurrent(config);
        SetOnline(online);
        FirebaseManager::Instance().Initialize(false);
        RemoteConfigManager::InitializeRemoteConfig();
    }

    // The listener writes to the fixture, so the count outlives the controller and adds up when a
    // test creates several. The engine's object owns the component; the returned pointer is only
    // borrowed.
    InAppUpdateController* CreateController() {
        auto* controller = Engine().CreateGameObject("Update")->AddComponent<InAppUpdateController>();
        controller->_onAppNotUpdated.AddListener([this] { ++_notUpdated; });
        return controller;
    }

    int _notUpdated = 0;
};

// The configured 9.0.0 would be newer, but it is never received. The check must then end by
// itself, with the latest version taken as the installed one, and still report that there is
// nothing to update.
TEST_F(InAppUpdateTest, WithTheFetchFailedTheStoreIsNotAskedAndThereIsNothingToUpdate) {
    InAppUpdateController* controller = CreateController();
    EXPECT_TRUE(controller->Loading());
    FetchRemoteValues({{"nbl_latest_version", "9.0.0"}}, false);
    controller->StartUpdate();
    Steps(40);
    EXPECT_TRUE(FirebaseManager::Instance().IsRemoteConfigFetchError());
    EXPECT_FALSE(controller->Loading());
    EXPECT_TRUE(engine::StoreRecords::Recent().empty()) << "latest equals installed: no store query";
    EXPECT_EQ(_notUpdated, 1);
}

TEST_F(InAppUpdateTest, ANewerConfiguredVersionAsksTheStoreAndStartsTheImmediateUpdate) {
    engine::ServicesConfig config;
    config.storeUpdateAvailable = true;
    engine::ServicesConfig::SetCurrent(config);
    engine::LogCapture log;
    InAppUpdateController* controller = CreateController();
    // The start comes before any fetch, so the five steps below show that the controller waits for
    // the values and does not decide on missing ones.
    controller->StartUpdate();
    Steps(5);
    EXPECT_TRUE(controller->Loading()) << "the check and the update wait for the fetch";
    // Appending a part gives a newer version whatever the installed one is: 1.2.3 becomes 1.2.3.1.
    // This holds while the installed version has at most three parts, since five are refused.
    FetchRemoteValues({{"nbl_latest_version", engine::Application::version() + ".1"}});
    Steps(60);
    EXPECT_FALSE(controller->Loading());
    // The order shows the path: the store is queried, the update flow starts, and it then fails. A
    // failed flow is logged as an error and ends the loading, but it does not raise the
    // not-updated event, which is why the count stays 0.
    EXPECT_EQ(engine::StoreRecords::RecentTypes(),
              (std::vector<std::string>{"update_info", "update_flow_started", "update_flow_failed"}));
    EXPECT_EQ(engine::StoreRecords::Recent()[1].detail, "immediate");
    EXPECT_TRUE(log.Contains("There's an error while self update app", engine::LogLevel::Error));
    EXPECT_EQ(_notUpdated, 0);
}

// Both rounds end in the same outcome for different reasons: the first version is equal, the
// second cannot be read. Only the unreadable one leaves a warning.
TEST_F(InAppUpdateTest, TheSameOrAnUnreadableVersionAsksNothing) {
    for (const std::string& latest : {engine::Application::version(), std::string("new!")}) {
        // A fresh install each time: no values activated by the run before.
        std::filesystem::remove(_folder.File(engine::RemoteConfigService::CACHE_FILE_NAME));
        ResetStandIns();
        ResetSingletons();
        engine::LogCapture log;
        InAppUpdateController* controller = CreateController();
        FetchRemoteValues({{"nbl_latest_version", latest}});
        controller->StartUpdate();
        Steps(60);
        EXPECT_FALSE(controller->Loading()) << latest;
        EXPECT_TRUE(engine::StoreRecords::Recent().empty()) << latest;
        // Comparing the two booleans checks both directions: the warning must be there for "new!"
        // and must be absent for the equal version.
        EXPECT_EQ(log.Contains("is not a version", engine::LogLevel::Warning), latest == "new!");
    }
    // The counter belongs to the fixture and is not touched by the resets in the loop, so two
    // rounds with one event each give 2.
    EXPECT_EQ(_notUpdated, 2);
}

// 99.0 passes the version comparison, so the store is asked, but storeUpdateAvailable is left at
// its default and the store offers nothing. Both conditions are needed before an update flow
// starts.
TEST_F(InAppUpdateTest, AStoreWithoutAnUpdateLeavesNothingToUpdate) {
    InAppUpdateController* controller = CreateController();
    FetchRemoteValues({{"nbl_latest_version", "99.0"}});
    controller->StartUpdate();
    Steps(60);
    EXPECT_EQ(engine::StoreRecords::RecentTypes(), (std::vector<std::string>{"update_info"}));
    EXPECT_EQ(_notUpdated, 1);
}

class InAppReviewTest : public SdkServicesTest {
protected:
    InAppReviewTest() {
        Engine();
        // The application takes ownership of the opener; _opener only observes it, so that tests
        // can read the opened addresses.
        _opener = engine::Application::SetUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    }
    // Removing the opener keeps it from serving later tests, and _opener must not be used after
    // this. The template argument is written out because nullptr gives no type to deduce.
    ~InAppReviewTest() override { engine::Application::SetUrlOpener<engine::UrlOpener>(nullptr); }

    engine::RecordingUrlOpener* _opener = nullptr;
};

// The first press uses up the review prepared ahead. The second finds none and goes to the store
// page without a new request, so the records hold a single review_request.
TEST_F(InAppReviewTest, ThePreparedReviewIsUsedOnceAndTheSecondPressOpensTheStorePage) {
    auto* controller = Engine().CreateGameObject("Rate")->AddComponent<InAppReviewController>();
    Step();
    controller->StartReview();
    Steps(40);
    controller->StartReview();
    Steps(40);
    EXPECT_EQ(engine::StoreRecords::RecentTypes(),
              (std::vector<std::string>{"review_request", "review_dialog_shown"}));
    EXPECT_EQ(_opener->opened, (std::vector<std::string>{"market://details?id=com.nimbrel.inkward"}));
    // The test adds only the controller. The service exists all the same, on an object of its own.
    InAppReviewService* service = InAppReviewService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->gameObject()->name, "InAppReviewService");
}

// The press falls between the request and the store's answer. It has to be remembered: the dialog
// follows without a second press, and the wait does not count as a failure that would open the
// store page.
TEST_F(InAppReviewTest, APressBeforeThePreparationEndsWaitsForIt) {
    auto* controller = Engine().CreateGameObject("Rate")->AddComponent<InAppReviewController>();
    Step();
    controller->StartReview();
    Step();
    EXPECT_TRUE(engine::StoreRecords::Recent().empty()) << "the store has not answered yet";
    Steps(40);
    EXPECT_EQ(engine::StoreRecords::RecentTypes(),
              (std::vector<std::string>{"review_request", "review_dialog_shown"}));
    EXPECT_TRUE(_opener->opened.empty());
}

TEST_F(InAppReviewTest, AStoreWithoutAReviewSendsThePlayerToTheStorePage) {
    engine::ServicesConfig config;
    config.storeReviewAvailable = false;
    // The configuration is set before the controller exists because the review is requested ahead
    // of the press.
    engine::ServicesConfig::SetCurrent(config);
    auto* controller = Engine().CreateGameObject("Rate")->AddComponent<InAppReviewController>();
    Step();
    controller->StartReview();
    Steps(40);
    EXPECT_EQ(_opener->opened, (std::vector<std::string>{InAppReviewService::StorePageUrl()}));
}

struct Ad {
    int id = 0;
    std::string title;
    std::vector<std::string> ctaTexts;
};

// The JSON library finds this function and to_json by argument lookup, so both must stay in the
// namespace of Ad. A missing key gives the default and an unknown key is ignored, but value()
// throws when a key has the wrong type or the element is no object.
void from_json(const nlohmann::json& j, Ad& ad) {
    ad.id = j.value("id", 0);
    ad.title = j.value("title", std::string());
    ad.ctaTexts = j.value("ctaTexts", std::vector<std::string>());
}

void to_json(nlohmann::json& j, const Ad& ad) {
    j = {{"id", ad.id}, {"title", ad.title}, {"ctaTexts", ad.ctaTexts}};
}

TEST(JsonHelperTest, ArraysOfRecordsReadAndWriteAndAnythingElseIsNoList) {
    const auto ads = JsonHelper::getJsonArray<Ad>(
        R"([{"id": 42, "title": "Draw more", "ctaTexts": ["Play"], "extra": 1}, {}])");
    ASSERT_TRUE(ads);
    ASSERT_EQ(ads->size(), 2u);
    EXPECT_EQ((*ads)[0].id, 42);
    EXPECT_EQ((*ads)[0].ctaTexts, (std::vector<std::string>{"Play"}));
    EXPECT_EQ((*ads)[1].title, "");
    // The library keeps object keys sorted, so ctaTexts comes before id whatever order to_json
    // uses. The unknown "extra" is gone, and the empty record is written with its defaults.
    EXPECT_EQ(JsonHelper::arrayToJson(*ads),
              R"([{"ctaTexts":["Play"],"id":42,"title":"Draw more"},{"ctaTexts":[],"id":0,"title":""}])");
    // One bad element refuses the whole list. The last text would become valid JSON if it were
    // pasted into an object after "array":, so it guards against reading the list through such a
    // wrapper.
    for (const char* bad : {"", "{\"array\": []}", "[1, 2]", "[{\"id\": \"x\"}]", "[], \"array\": [{}]"})
        EXPECT_FALSE(JsonHelper::getJsonArray<Ad>(bad)) << bad;
}

TEST(PlatformUtilTest, TheDensityIsTruncatedToWholeDotsPerInch) {
    engine::Device::SetDpi(440.9f);
    // Rounding would give 441 here. A density of 0 means that none is known, and 420 is returned
    // in its place.
    EXPECT_EQ(NimbrelFoundation::Util::PlatformUtil::getDpi(), 440);
    engine::Device::SetDpi(0);
    EXPECT_EQ(NimbrelFoundation::Util::PlatformUtil::getDpi(), 420);
}

}  // namespace
