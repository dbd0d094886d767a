// The runtime-data download against a loopback server: a good answer is applied, cached in Base64
// and timed; a slow one is dropped after the time-out in game time; failures and unparsable bodies
// store nothing; and RestClient with its common headers, its time-out and its error texts.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "SdkServicesTest.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/net/LocalHttpServer.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/NimbrelAppSettingUtils.h"
#include "sdk/services/RestClient.h"
#include "sdk/services/TextEncoding.h"

namespace {

using namespace std::chrono_literals;
using NimbrelFoundation::Config::NimbrelAppSettingUtils;
using NimbrelFoundation::Config::RuntimeDataOutcome;
using NimbrelFoundation::Data::NBLData;
using NimbrelFoundation::Network::RestClient;
using NimbrelFoundation::Util::TextEncoding;

// Holds slow answers until the test ends.
class Gate {
public:
    // The flag is tested under the lock, so an Open that came first is not missed. The 10 s limit
    // keeps a handler from blocking for good; after it the answer goes out even though the gate is
    // still closed.
    void Wait() {
        std::unique_lock lock(_mutex);
        _cv.wait_for(lock, 10s, [this] { return _open; });
    }
    // Wakes every waiting handler. The lock is released before the notification so that a woken
    // thread can take it straight away. The gate is never closed again, so later waits return at
    // once.
    void Open() {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        _cv.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _open = false;
};

// The handlers run on the server's threads while the test body steps the engine, so whatever they
// record is read and written under _mutex.
class RuntimeDataTest : public SdkServicesTest {
protected:
    // One id for each of two networks, so a test can see that both sections reach the settings.
    static constexpr const char* DOCUMENT =
        R"({"admob": {"interstitial": "inter-dyn"}, "yandex": {"appOpen": "ya-dyn"}})";

    RuntimeDataTest() {
        httplib::Server& s = _server.server();
        s.Get("/runtime", [this](const httplib::Request& req, httplib::Response& res) {
            RememberHeaders(req);
            // Uses the same code that the tests pass to LoadRuntimeData; with another one the
            // loader could not recover the document.
            res.set_content(NimbrelAppSettingUtils::XorEncodeString(DOCUMENT, "k3y!"), "text/plain");
        });
        s.Get("/plain", [](const httplib::Request&, httplib::Response& res) {
            // The same document without the transform, for the case where the body arrives but
            // does not parse.
            res.set_content(DOCUMENT, "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            _gate.Wait();
            res.set_content("late", "text/plain");
        });
        s.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            RememberHeaders(req);
            res.set_content("echoed", "text/plain");
        });
        // A success status with no body, to show that an empty answer is not an error.
        s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        s.Post("/report", [this](const httplib::Request& req, httplib::Response& res) {
            RememberHeaders(req);
            // Taken only after RememberHeaders has returned. That method locks the same mutex,
            // which is not recursive, so holding it across the call would deadlock.
            std::lock_guard lock(_mutex);
            _postedBody = req.body;
            res.set_content("{}", "application/json");
        });
        _server.Start();
        Engine();
    }
    // The body runs before the members are destroyed, so a handler still held by the gate is let
    // go at once and does not sit out its 10 s.
    ~RuntimeDataTest() override { _gate.Open(); }

    // Keeps the headers of the latest request only. The count covers the routes that call this
    // method, so requests to /slow, /plain, /empty or an unknown path do not show up in
    // Requests().
    void RememberHeaders(const httplib::Request& req) {
        std::lock_guard lock(_mutex);
        _headers = req.headers;
        ++_requests;
    }
    std::string Header(const std::string& name) {
        std::lock_guard lock(_mutex);
        auto it = _headers.find(name);
        // A placeholder for a missing header keeps it apart from one sent with an empty value.
        return it == _headers.end() ? "<none>" : it->second;
    }
    int Requests() {
        std::lock_guard lock(_mutex);
        return _requests;
    }

    // Runs the routine on an object of the engine until it ends. Frames of no game time let the
    // transfer finish without using up the time-out; `dt` > 0 plays frames that do.
    bool RunLoad(const std::string& path, float timeoutSeconds, float dt = 0) {
        engine::GameObject* object = Engine().CreateGameObject("Loader");
        // The component serves only as an owner for the coroutine; the load itself is a static
        // routine and does not use its Get or Post.
        auto* owner = object->AddComponent<RestClient>();
        // An empty path passes an empty address rather than the server's root, which is how the
        // skipped case is reached.
        const engine::RoutineHandle handle = owner->StartCoroutine(NimbrelAppSettingUtils::LoadRuntimeData(
            path.empty() ? "" : _server.Url(path), "k3y!", timeoutSeconds));
        // Returns false if the routine is still running after 5000 frames, so callers assert on it
        // before they look at the outcome.
        return StepUntil([&] { return !handle.IsRunning(); }, 5000, dt);
    }

    LocalHttpServer _server;
    Gate _gate;
    std::mutex _mutex;
    httplib::Headers _headers;
    std::string _postedBody;
    int _requests = 0;
};

TEST_F(RuntimeDataTest, AGoodAnswerIsAppliedCachedStillTransformedAndTimed) {
    // A zero offset makes the local load time below equal to UTC: the clock stands at Unix second
    // 1700000000, which is 22:13:20 on 11/14/2023.
    SetUtcOffsetHours(0);
    ASSERT_TRUE(RunLoad("/runtime", 3));
    EXPECT_EQ(NimbrelAppSettingUtils::LastLoadOutcome(), RuntimeDataOutcome::Loaded);
    EXPECT_EQ(Settings().AdmobInterstitialAdUnitId(), "inter-dyn");
    EXPECT_EQ(Settings().YandexAoaAdUnitId(), "ya-dyn");
    // The cache holds the body as it was received, not the decoded document. The transform can
    // produce bytes that are not text, and Base64 makes them fit a string value.
    EXPECT_EQ(NBLData::RuntimeDynamicIDs(),
              TextEncoding::Base64Encode(NimbrelAppSettingUtils::XorEncodeString(DOCUMENT, "k3y!")));
    EXPECT_EQ(NBLData::LastSuccessLoadDynamicID().ToGeneralText(), "11/14/2023 22:13:20");
    EXPECT_EQ(Header("secret"), "<none>") << "the runtime data is fetched without the helper's headers";
}

TEST_F(RuntimeDataTest, ASlowAnswerIsDroppedAfterTheTimeOutInGameTime) {
    engine::LogCapture log;
    auto* owner = Engine().CreateGameObject("Loader")->AddComponent<RestClient>();
    owner->StartCoroutine(NimbrelAppSettingUtils::LoadRuntimeData(_server.Url("/slow"), "k3y!", 3));
    // 11 frames of 0.25 s make 2.75 s, and the twelfth reaches exactly 3. A quarter is exact in
    // binary, so no rounding blurs the limit, and reaching it is enough to time out.
    Steps(11, 0.25f);
    EXPECT_EQ(NimbrelAppSettingUtils::LastLoadOutcome(), RuntimeDataOutcome::NotRun) << "2.75 s of game time";
    Step(0.25f);
    EXPECT_EQ(NimbrelAppSettingUtils::LastLoadOutcome(), RuntimeDataOutcome::TimedOut) << "3 s of game time";
    // A dropped load leaves its time unset, so it does not count as a recent one.
    EXPECT_EQ(NBLData::LastSuccessLoadDynamicID(), engine::DateTime::MinValue());
    EXPECT_EQ(NBLData::RuntimeDynamicIDs(), "");
}

TEST_F(RuntimeDataTest, FailuresAndUnparsableBodiesStoreNothing) {
    engine::LogCapture log;
    // No handler exists for this path, so the server answers 404.
    ASSERT_TRUE(RunLoad("/missing", 3));
    EXPECT_EQ(NimbrelAppSettingUtils::LastLoadOutcome(), RuntimeDataOutcome::RequestFailed);
    // XOR undoes itself only on a body that was transformed once; applied to plain JSON it
    // scrambles it. The request succeeds and the parse is what fails.
    ASSERT_TRUE(RunLoad("/plain", 3));
    EXPECT_EQ(NimbrelAppSettingUtils::LastLoadOutcome(), RuntimeDataOutcome::NotParsed)
        << "a body that was not transformed does not parse after the transform";
    EXPECT_EQ(NBLData::RuntimeDynamicIDs(), "");
    EXPECT_EQ(NBLData::LastSuccessLoadDynamicID(), engine::DateTime::MinValue());
    EXPECT_EQ(Settings().AdmobInterstitialAdUnitId(), "");
    EXPECT_TRUE(log.Contains("404", engine::LogLevel::Warning));
}

TEST_F(RuntimeDataTest, AnEmptyAddressOrCodeEndsAtOnceWithoutARequest) {
    ASSERT_TRUE(RunLoad("", 3));
    EXPECT_EQ(NimbrelAppSettingUtils::LastLoadOutcome(), RuntimeDataOutcome::Skipped);
    engine::GameObject* object = Engine().CreateGameObject("Loader");
    auto* owner = object->AddComponent<RestClient>();
    // Here the address is good and only the code is empty. The route counts its requests, so the
    // zero below shows that the routine stopped before sending.
    owner->StartCoroutine(NimbrelAppSettingUtils::LoadRuntimeData(_server.Url("/runtime"), "", 3));
    Steps(3);
    EXPECT_EQ(Requests(), 0);
}

TEST_F(RuntimeDataTest, RestClientSendsTheCommonHeadersAndHandsTheBodyBack) {
    auto* client = Engine().CreateGameObject("Rest")->AddComponent<RestClient>();
    // Adding the component is enough to register it as the shared instance.
    EXPECT_EQ(RestClient::Instance(), client);
    std::vector<std::string> results;
    // The callbacks fill a vector without a lock, which relies on them running on the thread that
    // steps the frames.
    client->Get(
        _server.Url("/echo"), [&](const std::string& body) { results.push_back("ok " + body); },
        [&](const std::string& error) { results.push_back("error " + error); });
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, (std::vector<std::string>{"ok echoed"}));
    EXPECT_EQ(Header("pn"), "com.nimbrel.inkward");
    EXPECT_EQ(Header("p"), "1");
    EXPECT_EQ(Header("secret"), "test-secret");

    // The error callback may be null when the caller does not need it.
    client->Post(
        _server.Url("/report"), R"({"adId":42})",
        [&](const std::string& body) { results.push_back("posted " + body); }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[1], "posted {}");
    EXPECT_EQ(Header("Content-Type"), "application/json");
    // Locked only after the last call of Header(), which takes the same mutex.
    std::lock_guard lock(_mutex);
    EXPECT_EQ(_postedBody, R"({"adId":42})");
}

TEST_F(RuntimeDataTest, RestClientReportsErrorsTimeOutsAndEmptyBodies) {
    auto* client = Engine().CreateGameObject("Rest")->AddComponent<RestClient>();
    std::vector<std::string> results;
    const auto ok = [&](const std::string& body) { results.push_back("ok [" + body + "]"); };
    const auto error = [&](const std::string& text) { results.push_back("error " + text); };
    client->Get(_server.Url("/missing"), ok, error);
    client->Get(_server.Url("/empty"), ok, error);
    ASSERT_TRUE(StepUntil([&] { return results.size() == 2; }));
    // The two requests run side by side and may end in either order. Sorting puts "error" before
    // "ok", so the indexes below are fixed.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results[0], "error HTTP/1.1 404 Not Found");
    EXPECT_EQ(results[1], "ok []");

    client->timeoutSeconds = 0.3;
    client->Get(_server.Url("/slow"), ok, error);
    // Nothing is expected to listen on this port, so the request fails with no callback to tell.
    // It must add nothing to the results, which is why the wait is for three entries and not four.
    client->Get("http://127.0.0.1:1/closed", nullptr, nullptr);
    ASSERT_TRUE(StepUntil([&] { return results.size() == 3; }));
    EXPECT_EQ(results[2].rfind("error ", 0), 0u);
    // Leaves out the first letter so that both "Timed out" and "timed out" match.
    EXPECT_NE(results[2].find("imed out"), std::string::npos) << results[2];
}

// Needs no fixture, as the answer depends on the text of the address alone.
TEST(RestClientSecretTest, TheSecretGoesOnlyOverHttpsOrToThisMachine) {
    // HTTPS passes for any host and in either letter case. Plain HTTP passes only for this
    // machine, given as an IPv4 or IPv6 loopback address or by name, with or without a port.
    for (const char* url : {"https://ads.example.com/v1/cross-promotion/ads", "HTTPS://ads.example.com",
                            "http://127.0.0.1:8765/x", "http://localhost/x", "http://[::1]:80/"})
        EXPECT_TRUE(RestClient::MaySendSecretTo(url)) << url;
    // Refused are plain HTTP to another host, a loopback name or address that only begins a longer
    // host name, one that stands before an @ and is therefore user information, and another scheme
    // even to this machine.
    for (const char* url : {"http://ads.example.com/v1", "http://127.0.0.1.evil.com/",
                            "http://127.0.0.1@evil.com/", "ftp://127.0.0.1/", "http://localhost.example.com"})
        EXPECT_FALSE(RestClient::MaySendSecretTo(url)) << url;
}

}  // namespace
