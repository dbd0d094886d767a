// HttpRequest against a loopback server: results, headers, bodies, limits and safe cancellation.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "LocalHttpServer.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpRequest.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Polls like a frame loop would, but gives up so a broken build cannot hang the run.
template <typename Predicate>
bool WaitFor(Predicate done, std::chrono::milliseconds limit = 5000ms) {
    // The steady clock does not jump when the system time is changed. The condition is tested
    // before the deadline, so a result that is already there counts even if the limit has passed,
    // and false means a timeout that the caller has to assert on.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

bool WaitDone(const HttpRequest& request) {
    return WaitFor([&] { return request.isDone(); });
}

// Holds slow handlers until the test lets them go, so they never outlive the fixture by much.
class Gate {
public:
    void Wait() {
        std::unique_lock lock(_mutex);
        // Checking the flag through the predicate handles a gate opened before anyone waits, as
        // well as spurious wakeups. After ten seconds the wait ends even if nobody opened the
        // gate.
        _cv.wait_for(lock, 10s, [this] { return _open; });
    }
    void Open() {
        {
            // The flag changes under the lock, so a waiter cannot check it, miss the change and
            // then sleep through the notification. The lock is dropped before notifying so that
            // woken threads can take it at once. There is no way to close the gate again.
            std::lock_guard lock(_mutex);
            _open = true;
        }
        _cv.notify_all();
    }
    bool IsOpen() {
        std::lock_guard lock(_mutex);
        return _open;
    }

private:
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _open = false;
};

struct Received {
    std::string method;
    std::string body;
    std::string contentType;
    // Kept next to the value because the value alone would not reveal a header that was sent
    // twice.
    size_t contentTypeCount = 0;
    httplib::Headers headers;
};

// An absent header and an empty one both give an empty string, so tests that need to prove absence
// ask headers.count instead.
std::string HeaderOf(const Received& received, const std::string& name) {
    auto it = received.headers.find(name);
    return it == received.headers.end() ? std::string() : it->second;
}

// Handlers run on the server's threads while the test body runs on its own, so everything they
// share is atomic or guarded by a mutex. Every test gets its own server, counters and closed gate.
class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        httplib::Server& s = _server.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1].str());
            // A 204 answer must not carry a body.
            if (res.status != 204) res.set_content("status body", "text/plain");
        });
        s.Get("/redirect",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        s.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Raised before blocking, so a test that sees the count change knows its request is
            // inside the handler and waiting for headers.
            ++_slowEntered;
            _gate.Wait();
            res.set_content("late", "text/plain");
        });
        s.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                // Until the gate opens this body has no end: five bytes about every two
                // milliseconds, which keeps a client in the middle of reading. Returning the
                // result of write ends the loop once the client has gone.
                if (_gate.IsOpen()) {
                    sink.done();
                    return true;
                }
                ++_chunksSent;
                std::this_thread::sleep_for(2ms);
                return sink.write("chunk", 5);
            });
        });
        s.Get(R"(/bytes/(\d+)/(fixed|chunked))", [](const httplib::Request& req, httplib::Response& res) {
            const size_t total = std::stoull(req.matches[1].str());
            // The fixed form announces its length up front. The chunked form does not, so a client
            // can find out its size only by counting what arrives.
            if (req.matches[2].str() == "fixed") {
                res.set_content(std::string(total, 'x'), "application/octet-stream");
                return;
            }
            res.set_chunked_content_provider(
                "application/octet-stream",
                [total, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                    // Sends blocks of at most 1 MiB, the last one shorter: 2.5 MiB goes out as 1,
                    // 1 and 0.5. The running total lives in the lambda itself, hence mutable, and
                    // starts at zero for each response.
                    const std::string block(std::min<size_t>(1 << 20, total - sent), 'x');
                    sent += block.size();
                    if (!sink.write(block.data(), block.size())) return false;
                    if (sent == total) sink.done();
                    return true;
                });
        });
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(_receivedMutex);
                _received = {req.method, req.body, req.get_header_value("Content-Type"),
                             req.get_header_value_count("Content-Type"), req.headers};
            }
            // A success code other than 200, so tests can see that the code is passed on and that
            // 201 also counts as success.
            res.status = 201;
            res.set_content("created", "text/plain");
            // The header container is a multimap, so both entries go out as separate lines and the
            // client has to combine them.
            res.headers.emplace("X-Multi", "1");
            res.headers.emplace("X-Multi", "2");
            res.headers.emplace("X-Echo-Token", req.get_header_value("X-Token"));
        };
        s.Get("/record", record);
        s.Post("/record", record);
        _server.Start();
    }

    // Lets handlers stuck in Wait go on at once instead of after their ten seconds, and makes
    // /stream finish at its next chunk.
    void TearDown() override { _gate.Open(); }

    // Returns a copy taken under the lock, since a server thread writes the original.
    Received LastReceived() {
        std::lock_guard lock(_receivedMutex);
        return _received;
    }

    LocalHttpServer _server;
    Gate _gate;
    std::atomic<int> _slowEntered{0};
    std::atomic<int> _chunksSent{0};
    std::mutex _receivedMutex;
    Received _received;
};

struct StatusCase {
    const char* path;
    HttpResult result;
    long code;
    const char* body;
    const char* error;
};

TEST_F(HttpRequestTest, ClassifiesServerAnswers) {
    // Error codes keep their body and put the status line into error, while success leaves error
    // empty. The redirect is followed, so it reports the code and body of /hello and not its own.
    const StatusCase cases[] = {
        {"/hello", HttpResult::Success, 200, "hello world", ""},
        {"/status/204", HttpResult::Success, 204, "", ""},
        {"/redirect", HttpResult::Success, 200, "hello world", ""},
        {"/status/404", HttpResult::ProtocolError, 404, "status body", "HTTP/1.1 404 Not Found"},
        {"/status/500", HttpResult::ProtocolError, 500, "status body", "HTTP/1.1 500 Internal Server Error"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = HttpRequest::Get(_server.Url(c.path));
        // Creating a request does not start it; only Send does.
        EXPECT_FALSE(request->isDone());
        request->Send();
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->text(), c.body);
        EXPECT_EQ(request->error(), c.error);
    }
}

TEST_F(HttpRequestTest, RedirectToLocalFileIsRefused) {
    auto request = HttpRequest::Get(_server.Url("/redirect-file"));
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    EXPECT_FALSE(request->error().empty());
    // The text "root:" would be found in the password file's content, so its absence shows that
    // the redirect target was not read.
    EXPECT_EQ(request->text().find("root:"), std::string::npos);
}

TEST_F(HttpRequestTest, TimeoutIsConnectionError) {
    // The gate stays closed, so the handler cannot answer within the 0.3 s allowed. WaitDone's
    // five seconds leave plenty of room for the timeout to be reported.
    auto request = HttpRequest::Get(_server.Url("/slow"), {}, 0.3);
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

TEST_F(HttpRequestTest, RefusedConnectionIsConnectionError) {
    // A bound socket that never listens refuses connections and keeps its port from being reused.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(addr);
    // The port was left at zero, so the system picks a free one, and getsockname then tells which.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length), 0);

    auto request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    // Closed only after the request has finished; until then the socket keeps any other program
    // from answering on that port.
    close(fd);
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    // No response came, so there is no code to report.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
}

TEST_F(HttpRequestTest, MalformedOrNonWebAddressIsConnectionError) {
    // An empty address, one that is no address at all and one with a scheme that is not for the
    // web. Each must still reach isDone with an error, so callers need no separate path for a bad
    // address.
    for (const char* url : {"", "not a url", "file:///etc/passwd"}) {
        SCOPED_TRACE(url);
        auto request = HttpRequest::Get(url);
        request->Send();
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->result(), HttpResult::ConnectionError);
        EXPECT_TRUE(request->text().empty());
    }
}

TEST_F(HttpRequestTest, SendsHeadersAndReadsResponseHeaders) {
    auto request = HttpRequest::Get(_server.Url("/record"), {{"X-Token", "abc"}, {"pn", "com.example"}});
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    ASSERT_EQ(request->result(), HttpResult::Success);

    const Received received = LastReceived();
    EXPECT_EQ(received.method, "GET");
    EXPECT_TRUE(received.body.empty());
    EXPECT_EQ(HeaderOf(received, "X-Token"), "abc");
    EXPECT_EQ(HeaderOf(received, "pn"), "com.example");

    // Names are looked up here in a different case from the one the server sent. Repeated headers
    // come back as one value joined with a comma and a space, and an absent one gives an empty
    // string.
    EXPECT_EQ(request->GetResponseHeader("x-echo-token"), "abc");
    EXPECT_EQ(request->GetResponseHeader("CONTENT-TYPE"), "text/plain");
    EXPECT_EQ(request->responseHeaders().at("x-multi"), "1, 2");
    EXPECT_EQ(request->GetResponseHeader("X-Absent"), "");
}

TEST_F(HttpRequestTest, RedirectKeepsOnlyTheFinalResponseHeaders) {
    auto request = HttpRequest::Get(_server.Url("/redirect"));
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    ASSERT_EQ(request->result(), HttpResult::Success);
    // Location belongs to the redirect answer only, so finding it here would mean that headers of
    // an earlier response had been kept.
    EXPECT_EQ(request->GetResponseHeader("Location"), "");
    EXPECT_EQ(request->GetResponseHeader("Content-Type"), "text/plain");
    EXPECT_EQ(request->text(), "hello world");
}

TEST_F(HttpRequestTest, HeadersThatCouldInjectOthersAreDropped) {
    LogCapture log;
    // On the wire, the line break in the first value would end that header and make X-Injected a
    // header of its own. The second name contains a space, which header names may not. Both are
    // left out whole, not cleaned up, and the request still goes out with the third.
    auto request = HttpRequest::Get(
        _server.Url("/record"), {{"X-Token", "ok\r\nX-Injected: 1"}, {"Bad Name", "v"}, {"X-Kept", "fine"}});
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    ASSERT_EQ(request->result(), HttpResult::Success);

    const Received received = LastReceived();
    EXPECT_FALSE(received.headers.count("X-Injected") > 0);
    EXPECT_FALSE(received.headers.count("X-Token") > 0);
    EXPECT_FALSE(received.headers.count("Bad Name") > 0);
    EXPECT_TRUE(received.headers.count("X-Kept") > 0);
    // One warning for each dropped header and none for the one that was kept.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(HttpRequestTest, PostSendsBodyWithOneContentType) {
    const std::string body = R"({"ad_id":"a1","placement":"menu"})";
    // The extra headers also name a Content-Type. The one given as an argument must win, and the
    // other must not be sent beside it.
    auto request = HttpRequest::Post(_server.Url("/record"), body, "application/json",
                                     {{"Content-Type", "text/plain"}, {"secret", "s"}});
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->result(), HttpResult::Success);
    EXPECT_EQ(request->responseCode(), 201);
    EXPECT_EQ(request->text(), "created");

    const Received received = LastReceived();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, body);
    EXPECT_EQ(received.contentType, "application/json");
    EXPECT_EQ(received.contentTypeCount, 1u);
    EXPECT_EQ(HeaderOf(received, "secret"), "s");
}

TEST_F(HttpRequestTest, LargePostBodyArrivesWhole) {
    // 3 MiB is more than a single socket write usually takes, so the body has to be sent in
    // several pieces and put together without loss.
    const std::string body(3 * 1024 * 1024, 'b');
    auto request = HttpRequest::Post(_server.Url("/record"), body, "application/octet-stream");
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->result(), HttpResult::Success);
    EXPECT_EQ(LastReceived().body.size(), body.size());
}

struct SizeCase {
    size_t bytes;
    const char* mode;
    HttpResult result;
};

TEST_F(HttpRequestTest, ResponseBodyIsCappedAtTheLimit) {
    constexpr size_t MAX = HttpRequest::MAX_BODY_BYTES;
    // The limit itself is still allowed; one byte more is not. The oversized body is tried both
    // ways because a fixed length is known from the headers, while a chunked one crosses the limit
    // only during the transfer.
    const SizeCase cases[] = {
        {MAX, "chunked", HttpResult::Success},
        {MAX + 1, "chunked", HttpResult::ConnectionError},
        {MAX + 1, "fixed", HttpResult::ConnectionError},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " " + c.mode);
        auto request = HttpRequest::Get(_server.Url("/bytes/" + std::to_string(c.bytes) + "/" + c.mode));
        request->Send();
        // Whole bodies of the maximum size are moved here, so the wait is longer than the usual
        // five seconds.
        ASSERT_TRUE(WaitFor([&] { return request->isDone(); }, 20000ms));
        EXPECT_EQ(request->result(), c.result);
        if (c.result == HttpResult::Success) {
            EXPECT_EQ(request->text().size(), c.bytes);
        } else {
            EXPECT_NE(request->error().find("exceeds"), std::string::npos) << request->error();
        }
    }
}

TEST_F(HttpRequestTest, SlowRequestDoesNotHoldBackOthers) {
    auto slow = HttpRequest::Get(_server.Url("/slow"));
    slow->Send();
    // The slow request must be inside its handler before the others start, or they might simply
    // finish ahead of it.
    ASSERT_TRUE(WaitFor([&] { return _slowEntered.load() == 1; }));

    std::vector<std::unique_ptr<HttpRequest>> fast;
    for (int i = 0; i < 8; ++i) {
        fast.push_back(HttpRequest::Get(_server.Url("/hello")));
        fast.back()->Send();
    }
    for (auto& request : fast) {
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->text(), "hello world");
    }
    // The gate has not been opened, so the slow request is still running. All eight others
    // therefore completed beside it and not after it.
    EXPECT_FALSE(slow->isDone());
}

enum class Release { Dispose, Destroy };

TEST_F(HttpRequestTest, ReleasingARunningRequestIsSafe) {
    for (Release how : {Release::Dispose, Release::Destroy}) {
        for (const char* path : {"/slow", "/stream"}) {
            SCOPED_TRACE(std::string(path) + (how == Release::Dispose ? " dispose" : " destroy"));
            // The counters keep growing across the loop, so each round compares with its own
            // starting values. For /stream more than three new chunks are required, which puts the
            // transfer well into its body.
            const int slowBefore = _slowEntered.load();
            const int chunksBefore = _chunksSent.load();
            auto request = HttpRequest::Get(_server.Url(path));
            request->Send();
            // Wait until the transfer is really under way: waiting for headers or reading the body.
            ASSERT_TRUE(WaitFor(
                [&] { return _slowEntered.load() > slowBefore || _chunksSent.load() > chunksBefore + 3; }));
            if (how == Release::Dispose) {
                // Dispose takes effect at once: the request counts as done with an error and no
                // text, without waiting for the server. Calling it a second time is allowed.
                request->Dispose();
                EXPECT_TRUE(request->isDone());
                EXPECT_EQ(request->result(), HttpResult::ConnectionError);
                EXPECT_EQ(request->error(), "Request disposed");
                EXPECT_TRUE(request->text().empty());
                request->Dispose();
            }
            // In the Destroy rounds the request is still running here, so the destructor itself
            // has to stop the transfer.
            request.reset();
        }
    }
    // The worker carries on normally after the cancellations.
    auto after = HttpRequest::Get(_server.Url("/hello"));
    after->Send();
    ASSERT_TRUE(WaitDone(*after));
    EXPECT_EQ(after->text(), "hello world");
}

TEST_F(HttpRequestTest, DisposingRightAfterSendIsSafe) {
    for (int i = 0; i < 50; ++i) {
        // Even rounds use the endless stream and odd ones the short answer. Every third round also
        // waits a millisecond, so rounds 0 and 3 give each path a head start while 1 and 2 dispose
        // right away. Dispose thus meets requests at different stages.
        auto request = HttpRequest::Get(_server.Url(i % 2 ? "/hello" : "/stream"));
        request->Send();
        if (i % 3 == 0) std::this_thread::sleep_for(1ms);
        request->Dispose();
    }
    HttpRequest unsent(HttpMethod::Get, _server.Url("/hello"));
    // Disposing before Send is final as well: the later Send does not bring the request back, and
    // the result stays an error.
    unsent.Dispose();
    unsent.Send();
    EXPECT_EQ(unsent.result(), HttpResult::ConnectionError);
}

}  // namespace
}  // namespace engine
