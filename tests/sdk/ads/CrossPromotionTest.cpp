// House ads against a real local service: one list request at a time answering every waiting view
// (a destroyed one excepted), the list kept unchanged for a run without a network, lists that are not
// lists, the video played only while shown with one impression per view, clicks, and the escaped
// tracking address.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "AdsTest.h"
#include "platform/device/Application.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/services/ServicesHost.h"
#include "platform/services/VideoPlayer.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/ads/CrossPromotionAdManager.h"
#include "sdk/ads/NBLVideoAdController.h"
#include "sdk/services/RestClient.h"

namespace {

using namespace adstest;
using namespace NimbrelFoundation::CrossPromotion;

// The server's default answer, also parsed directly by the last tests. The kept file is compared
// with this text byte for byte, so even its spacing counts. The "rating" member is there to be
// ignored, and the tracking addresses already hold a query, so more parameters can be joined with
// an ampersand.
constexpr const char* LIST = R"([
  {"id": 42, "title": "Ropes & Riddles", "videoUrl": "http://v/ropes.mp4", "trackingUrl": "http://t/track?c=ropes",
   "packageBundle": "com.nimbrel.ropes", "ctaTexts": ["Play now", "Try it free"], "rating": 4.5},
  {"id": 43, "title": "Ink Garden — Café", "videoUrl": "http://v/garden.mp4", "trackingUrl": "http://t/track?c=garden",
   "packageBundle": "com.nimbrel.garden", "ctaTexts": ["Grow yours"]}
])";

// Runs the promotion manager against a local HTTP server. Views made by MakeView ask for the list,
// the server's handlers answer and store the reports they are sent, and Until runs frames so that
// the answers can reach the views. The handlers do not run on the test's thread, so the status,
// body, gate and reports are shared under one mutex. Hold and Release close and open the gate,
// which lets a test act while a list request is still waiting.
class CrossPromotionTest : public AdsTest {
protected:
    CrossPromotionTest() {
        _server.server().Get(CrossPromotionAdManager::ADS_PATH,
                             [this](const httplib::Request&, httplib::Response& res) {
                                 // Counted before the wait, so a test can see that a held request
                                 // has arrived.
                                 ++_listRequests;
                                 std::unique_lock lock(_mutex);
                                 // Waiting gives up the mutex, so Serve and Release can take it
                                 // meanwhile. The ten-second limit lets the handler end even if
                                 // nobody opens the gate.
                                 _released.wait_for(lock, std::chrono::seconds(10), [this] { return _open; });
                                 // Read after the wait, so a held request gets whatever Serve set
                                 // last.
                                 res.status = _status;
                                 res.set_content(_body, "application/json");
                             });
        _server.server().Post(CrossPromotionAdManager::AD_ACTION_PATH,
                              [this](const httplib::Request& req, httplib::Response&) {
                                  std::lock_guard lock(_mutex);
                                  // The raw text is kept because one test checks how the body is
                                  // written, not just what it holds.
                                  _reports.push_back(req.body);
                              });
        _server.Start();
        CrossPromotionAdManager::SetHost(_server.Url(""));
        // The manager is a singleton; without the reset, a list loaded by an earlier test would be
        // used here.
        CrossPromotionAdManager::ResetForTests();
        // The application takes ownership of the opener; this plain pointer only reads it and is
        // valid until the destructor replaces it.
        urls = engine::Application::SetUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
        engine::ServicesHost::Ensure();
        Engine().CreateGameObject("SDK")->AddComponent<NimbrelFoundation::Network::RestClient>();
    }
    ~CrossPromotionTest() override {
        // A test that stopped between Hold and Release leaves the gate closed, so it is opened
        // first to let a waiting handler finish.
        Release();
        CrossPromotionAdManager::SetHost("");
        CrossPromotionAdManager::ResetForTests();
        // The type is spelled out because it cannot be deduced from a null pointer.
        engine::Application::SetUrlOpener<engine::UrlOpener>(nullptr);
    }

    void Serve(int status, std::string body) {
        std::lock_guard lock(_mutex);
        _status = status;
        _body = std::move(body);
    }
    // Holds the list's answer until Release.
    void Hold() {
        std::lock_guard lock(_mutex);
        _open = false;
    }
    void Release() {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        // Notified after the lock is dropped, so a woken handler can take the mutex at once.
        _released.notify_all();
    }
    std::vector<nlohmann::json> Reports() {
        std::lock_guard lock(_mutex);
        std::vector<nlohmann::json> parsed;
        // A body that is not valid JSON throws here and so fails the test that asked.
        for (const auto& body : _reports) parsed.push_back(nlohmann::json::parse(body));
        return parsed;
    }
    std::vector<std::string> RawReports() {
        std::lock_guard lock(_mutex);
        return _reports;
    }
    // Frames with short real waits, for the transfers.
    bool Until(const std::function<bool()>& done) {
        // Gives up after 3000 frames, at least 0.9 s of sleeping (3000 * 300 microseconds), and
        // then returns one last check of the condition.
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }

    // Plain pointers into the scene; none may be used once the view's object has been destroyed.
    struct View {
        NBLVideoAdController* controller;
        engine::VideoPlayer* player;
        engine::Text* title;
        engine::Text* cta;
    };
    View MakeView(const std::string& placement) {
        engine::RectTransform* root = engine::RectTransform::Create("Promo");
        auto* player = root->gameObject()->AddComponent<engine::VideoPlayer>();
        auto* title =
            engine::RectTransform::Create("Title", root)->gameObject()->AddComponent<engine::Text>();
        auto* cta = engine::RectTransform::Create("Cta", root)->gameObject()->AddComponent<engine::Text>();
        // Kept inactive while the controller is added, so it cannot start before its player, texts
        // and placement are set; activating the object below starts it.
        root->gameObject()->SetActive(false);
        auto* controller = root->gameObject()->AddComponent<NBLVideoAdController>();
        controller->_videoPlayer = player;
        controller->_txtTitle = title;
        controller->_txtCta = cta;
        controller->_placement = placement;
        root->gameObject()->SetActive(true);
        return {controller, player, title, cta};
    }

    LocalHttpServer _server;
    std::mutex _mutex;
    std::condition_variable _released;
    // Open by default, so lists are answered at once unless a test calls Hold.
    bool _open = true;
    int _status = 200;
    std::string _body = LIST;
    std::vector<std::string> _reports;
    // Atomic because the tests read it without taking the mutex.
    std::atomic<int> _listRequests{0};
    engine::RecordingUrlOpener* urls = nullptr;
};

TEST_F(CrossPromotionTest, ViewsThatAskTogetherShareOneListRequestAndADestroyedOneIsNotAnswered) {
    // With the answer held back, all three views ask while the same request is under way.
    Hold();
    View menu = MakeView("menu");
    View win = MakeView("win");
    View gone = MakeView("settings");
    EXPECT_TRUE(Until([&] { return _listRequests == 1; }));
    Destroy(gone.controller->gameObject());
    // A frame passes before the release, so the view is gone when the answer arrives.
    Tick();
    Release();
    EXPECT_TRUE(Until([&] { return menu.controller->VideoLoaded() && win.controller->VideoLoaded(); }));
    EXPECT_EQ(_listRequests, 1);
    for (View* view : {&menu, &win}) {
        const NBLAd& ad = *view->controller->Ad();
        // Which ad a view gets is not fixed, so the checks below compare against the ad it holds.
        EXPECT_TRUE(ad.id == 42 || ad.id == 43);
        EXPECT_EQ(view->title->text, ad.title);
        EXPECT_NE(std::find(ad.ctaTexts.begin(), ad.ctaTexts.end(), view->cta->text), ad.ctaTexts.end());
        EXPECT_EQ(view->player->Record(), (std::vector<std::string>{"source:" + ad.videoUrl, "play"}));
    }
    // Two impressions, one for each view that remains.
    EXPECT_TRUE(Until([&] { return RawReports().size() == 2; }));
    // Checked as text because the parsed object sorts its members and would hide the order in
    // which they were sent.
    const std::string body = RawReports()[0];
    EXPECT_EQ(body.rfind("{\"adId\":", 0), 0u) << body;
    EXPECT_NE(body.find(",\"placement\":\""), std::string::npos);
    EXPECT_EQ(body.back(), '}');
    const nlohmann::json report = Reports()[0];
    EXPECT_EQ(report["type"], "impression");
    EXPECT_EQ(report["appVersion"], engine::Application::version());
    EXPECT_EQ(report["advertisingId"].get<std::string>().size(), 32u);
    EXPECT_EQ(report.size(), 7u);
}

TEST_F(CrossPromotionTest, TheListIsKeptAsItCameAndServesALaterRunWithoutNetwork) {
    MakeView("menu");
    EXPECT_TRUE(Until([&] { return CrossPromotionAdManager::Instance().Ads() != nullptr; }));
    const std::string file = CrossPromotionAdManager::Instance().CacheFilePath();
    EXPECT_EQ(file, _folder.File("cross_promotion_ads.json"));
    // A missing file reads as an empty text and so fails the comparison.
    EXPECT_EQ(engine::AppDataFolder::ReadAllText(file).value_or(""), LIST);

    // Drops the list held in memory but leaves the file, as a new start of the game would.
    CrossPromotionAdManager::ResetForTests();
    Serve(503, "down");
    View later = MakeView("menu");
    EXPECT_TRUE(Until([&] { return later.controller->VideoLoaded(); })) << "answered from the kept list";
    EXPECT_EQ(CrossPromotionAdManager::Instance().Ads()->size(), 2u);
    EXPECT_EQ(engine::AppDataFolder::ReadAllText(file).value_or(""), LIST)
        << "a failed load leaves the file alone";
}

TEST_F(CrossPromotionTest, WithoutNetworkOrCacheEveryNewRequestTriesAgainOneAtATime) {
    Serve(500, "");
    // Holding the first answer makes the second view ask while the request is still open.
    Hold();
    MakeView("a");
    MakeView("b");
    EXPECT_TRUE(Until([&] { return _listRequests == 1; }));
    // Leaves time for a second request to show up, if one were made.
    Run(0.2);
    EXPECT_EQ(_listRequests, 1) << "one list request at a time";
    Release();
    EXPECT_TRUE(Until([&] { return !CrossPromotionAdManager::Instance().IsLoading(); }));
    EXPECT_EQ(CrossPromotionAdManager::Instance().Ads(), nullptr);
    // The failure is not remembered: a later view starts a second request although the server
    // still answers 500.
    MakeView("c");
    EXPECT_TRUE(Until([&] { return _listRequests == 2; }));
}

TEST_F(CrossPromotionTest, AnAnswerOrCacheThatIsNotAListOfAdsCountsAsNoList) {
    // Cache and answer are both valid JSON but objects, not arrays. Their texts differ, so the
    // last check can tell whether the refused answer was written over the file.
    engine::AppDataFolder::WriteAllText(CrossPromotionAdManager::Instance().CacheFilePath(),
                                        R"({"ads": []})");
    Serve(200, R"({"ads": [{"id": 1}]})");
    engine::LogCapture log;
    View view = MakeView("menu");
    // Both conditions are needed, since the manager is also not loading before its request has
    // begun.
    EXPECT_TRUE(
        Until([&] { return _listRequests == 1 && !CrossPromotionAdManager::Instance().IsLoading(); }));
    Run(0.1);
    EXPECT_EQ(CrossPromotionAdManager::Instance().Ads(), nullptr);
    EXPECT_FALSE(view.controller->VideoLoaded());
    EXPECT_TRUE(log.Contains("not a list of ads", engine::LogLevel::Warning));
    EXPECT_EQ(
        engine::AppDataFolder::ReadAllText(CrossPromotionAdManager::Instance().CacheFilePath()).value_or(""),
        R"({"ads": []})");
}

TEST_F(CrossPromotionTest, AViewPausesWhileHiddenAndReportsOneImpressionInItsLife) {
    View view = MakeView("menu");
    EXPECT_TRUE(Until([&] { return view.controller->VideoLoaded(); }));
    view.controller->gameObject()->SetActive(false);
    view.controller->gameObject()->SetActive(true);
    // The four entries are source, play, pause, play: showing the view again resumes the video
    // without setting its source a second time.
    EXPECT_EQ(view.player->Record().size(), 4u);
    EXPECT_EQ(view.player->Record()[2], "pause");
    EXPECT_EQ(view.player->Record()[3], "play");
    EXPECT_TRUE(view.player->isPlaying());
    Run(0.3);
    EXPECT_TRUE(Until([&] { return !RawReports().empty(); }));
    // Gives a second impression time to arrive before the count is checked.
    Run(0.3);
    EXPECT_EQ(RawReports().size(), 1u);
}

TEST_F(CrossPromotionTest, EveryCallToActionPressOpensTheTrackingAddressAndReportsAClick) {
    View view = MakeView("menu");
    // No frame has run yet, so the view cannot have received an ad; this press neither opens an
    // address nor counts among the reports below.
    view.controller->OnCtaClick();
    EXPECT_TRUE(urls->opened.empty()) << "nothing before an ad arrived";
    EXPECT_TRUE(Until([&] { return view.controller->VideoLoaded(); }));
    view.controller->OnCtaClick();
    view.controller->OnCtaClick();
    ASSERT_EQ(urls->opened.size(), 2u);
    const NBLAd& ad = *view.controller->Ad();
    // For the first ad this is its tracking address followed by
    // "&adgroup=42%3bcom.nimbrel.inkward%3bmenu": id, bundle and placement joined by escaped
    // semicolons.
    EXPECT_EQ(urls->opened[0],
              ad.trackingUrl + "&adgroup=" + std::to_string(ad.id) + "%3bcom.nimbrel.inkward%3bmenu");
    // One impression and two clicks.
    EXPECT_TRUE(Until([&] { return RawReports().size() == 3; }));
    int clicks = 0;
    for (const auto& report : Reports()) clicks += report["type"] == "click" ? 1 : 0;
    EXPECT_EQ(clicks, 2);
}

TEST(CrossPromotionAddressTest, TheContextIsEscapedAsFormText) {
    NBLAd ad;
    ad.id = 42;
    ad.trackingUrl = "https://t.example/track?campaign=ropes";
    EXPECT_EQ(CrossPromotionAdManager::Instance().GetContextTrackingUrl(ad, "menu_promo"),
              "https://t.example/track?campaign=ropes&adgroup=42%3bcom.nimbrel.inkward%3bmenu_promo");
    // A space becomes a plus, so a real plus has to be escaped as %2b. The hex digits are lower
    // case.
    EXPECT_EQ(CrossPromotionAdManager::EscapeUrlText("a b/c:d@e&f=g?h#i%j+k$l,m{n}o|p^q[r]s`t\"u'v\\w!x<y>z"),
              "a+b%2fc%3ad%40e%26f%3dg%3fh%23i%25j%2bk%24l%2cm%7bn%7do%7cp%5eq%5br%5ds%60t%22u%27v%5cw%21x%"
              "3cy%3ez");
    // Escaping works on bytes: the accented letter is two bytes in UTF-8 and becomes %c3%a9. The
    // marks after the tab stay as they are.
    EXPECT_EQ(CrossPromotionAdManager::EscapeUrlText("caf\xc3\xa9\t-_.~*()"), "caf%c3%a9%09-_.~*()");
}

// One row of the table: the label becomes part of the test's name, so it may hold only letters,
// digits and underscores. An empty count means the text must be refused, which differs from a
// count of 0.
struct ListCase {
    const char* label;
    const char* text;
    std::optional<size_t> ads;
};

class AdListParseTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(AdListParseTest, OnlyAJsonArrayOfAdObjectsIsAList) {
    const auto ads = CrossPromotionAdManager::ParseAdList(GetParam().text);
    // Stops on a mismatch, so the expected count read below is sure to exist.
    ASSERT_EQ(ads.has_value(), GetParam().ads.has_value());
    if (ads) {
        EXPECT_EQ(ads->size(), *GetParam().ads);
    }
}

// Missing members are accepted, but one wrong element or member type refuses the whole list. The
// large id is 2 to the power of 32, which would turn into 0 if it were cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Texts, AdListParseTest,
    ::testing::Values(ListCase{"Shipped", LIST, 2u}, ListCase{"Empty", "[]", 0u},
                      ListCase{"MembersMissing", R"([{"id": 7}, {}])", 2u},
                      ListCase{"NotAnArray", R"({"ads": []})", std::nullopt},
                      ListCase{"ElementNotAnObject", R"([{"id": 1}, 2])", std::nullopt},
                      ListCase{"WrongMemberType", R"([{"id": "1"}])", std::nullopt},
                      ListCase{"CaptionsNotTexts", R"([{"ctaTexts": [1]}])", std::nullopt},
                      ListCase{"IdBeyond32Bits", R"([{"id": 4294967296}])", std::nullopt},
                      ListCase{"Truncated", R"([{"id": 1})", std::nullopt},
                      ListCase{"NotJson", "<html>", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AdListParseTest, MembersMapByNameAndOthersAreIgnored) {
    const auto ads = CrossPromotionAdManager::ParseAdList(LIST);
    ASSERT_TRUE(ads);
    // The first element of the text is the first ad, so the order is kept.
    const NBLAd& ad = (*ads)[0];
    EXPECT_EQ(ad.id, 42);
    EXPECT_EQ(ad.title, "Ropes & Riddles");
    EXPECT_EQ(ad.videoUrl, "http://v/ropes.mp4");
    EXPECT_EQ(ad.packageBundle, "com.nimbrel.ropes");
    EXPECT_EQ(ad.ctaTexts, (std::vector<std::string>{"Play now", "Try it free"}));
}

}  // namespace
