// Runs all transfers on one thread. Every curl call except the wake-up happens on that thread, and
// each curl handle keeps its transfer alive until the handle is gone, so curl never calls into
// freed memory however early the owner lets go.
#include "platform/net/HttpWorker.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/net/HttpTransfer.h"

namespace engine {
namespace {

// Drives many HTTP transfers at once through a curl multi handle on a single thread. Owners push
// transfers into a locked queue and wake the thread; each pass of its loop takes the queue over,
// starts new transfers, drops cancelled ones, lets curl move data, publishes finished results and
// sleeps until something happens. The curl callbacks fill the transfer's response fields during
// that pass. The result is stored last, because from that moment the owner may read the other
// fields.
static_assert(HttpTransfer::ERROR_BUFFER_SIZE >= CURL_ERROR_SIZE);

// Upper bound on one sleep; network activity or Wake ends it sooner.
constexpr int IDLE_POLL_MILLISECONDS = 1000;
constexpr long MAX_REDIRECTS = 10;

// The easy handle and header list are raw pointers, freed by hand in Run. The shared pointer keeps
// the URL, body and error buffer in place while curl points at them.
struct ActiveTransfer {
    std::shared_ptr<HttpTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// Returning anything other than the byte count makes curl abort the transfer; limitError then
// tells Complete the real cause.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpTransfer*>(user);
    const size_t bytes = size * count;
    if (t.text.size() + bytes > HttpRequest::MAX_BODY_BYTES) {
        t.limitError = fmt::format("Response body exceeds {} bytes", HttpRequest::MAX_BODY_BYTES);
        return CURL_WRITEFUNC_ERROR;
    }
    t.text.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpTransfer*>(user);
    const size_t bytes = size * count;
    // Never reset, so the limit covers the header blocks of all redirects together, not each block
    // alone.
    t.headerBytes += bytes;
    if (t.headerBytes > HttpRequest::MAX_HEADER_BYTES) {
        t.limitError = fmt::format("Response headers exceed {} bytes", HttpRequest::MAX_HEADER_BYTES);
        return 0;
    }
    const std::string_view line = Trim(std::string_view(data, bytes));
    if (line.starts_with("HTTP/")) {
        // Each redirect or interim response starts a new header block; keep only the last one.
        t.statusLine = line;
        t.responseHeaders.clear();
        return bytes;
    }
    const size_t colon = line.find(':');
    // Lines without a name, such as the blank one ending a block, are accepted but not stored.
    if (colon == std::string_view::npos || colon == 0) return bytes;
    const std::string name(Trim(line.substr(0, colon)));
    const std::string_view value = Trim(line.substr(colon + 1));
    // A repeated field keeps its first spelling and gathers values: "a" followed by "b" reads "a,
    // b".
    auto [it, inserted] = t.responseHeaders.try_emplace(name, value);
    if (!inserted) {
        it->second += ", ";
        it->second += value;
    }
    return bytes;
}

// Must be the last write to a transfer, since the owner reads its fields without a lock once this
// is visible.
void Publish(HttpTransfer& t, HttpResult result) {
    t.result.store(result, std::memory_order_release);
}

void Complete(HttpTransfer& t, CURL* easy, CURLcode code) {
    // Asked before the outcome is checked, so a transfer that fails midway still reports the
    // status it had received.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.responseCode);
    if (code != CURLE_OK) {
        // Most specific message first: our own limit text, because curl would only report a failed
        // callback, then curl's detailed message, then its generic text for the code.
        if (!t.limitError.empty()) {
            t.error = t.limitError;
        } else if (code == CURLE_FILESIZE_EXCEEDED) {
            t.error = fmt::format("Response body exceeds {} bytes", HttpRequest::MAX_BODY_BYTES);
        } else if (t.transportError[0] != '\0') {
            t.error = t.transportError.data();
        } else {
            t.error = curl_easy_strerror(code);
        }
        Publish(t, HttpResult::ConnectionError);
        return;
    }
    // Any status below 400 counts as success, so a 304 does too; a 404 takes its status line as
    // the error.
    if (t.responseCode >= 400) {
        t.error = t.statusLine.empty() ? fmt::format("HTTP {}", t.responseCode) : t.statusLine;
        Publish(t, HttpResult::ProtocolError);
        return;
    }
    Publish(t, HttpResult::Success);
}

bool Configure(ActiveTransfer& a) {
    HttpTransfer& t = *a.transfer;
    CURL* e = a.easy;
    for (const std::string& line : t.headerLines) {
        // A failed append returns null but leaves the old list intact. Keeping that in a.headers
        // lets the caller free it.
        curl_slist* grown = curl_slist_append(a.headers, line.c_str());
        if (!grown) return false;
        a.headers = grown;
    }
    bool ok = curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()) == CURLE_OK;
    // Redirects and the initial address alike may only lead to the web, never to local files.
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_MAXREDIRS, MAX_REDIRECTS) == CURLE_OK;
    // Keeps curl from using signals for time-outs, which is unsuitable in a program with several
    // threads.
    ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, "Inkward/" INKWARD_VERSION) == CURLE_OK;
    // Stops a response early when its declared length is too large; OnBody catches those that
    // declare none.
    ok = ok && curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(HttpRequest::MAX_BODY_BYTES)) == CURLE_OK;
    // curl may write up to CURL_ERROR_SIZE bytes here, which the assertion at the top guarantees
    // room for.
    ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.transportError.data()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HEADERDATA, &t) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, a.headers) == CURLE_OK;
    if (t.timeoutSeconds > 0) {
        // 2.5 seconds becomes 2500. A tiny limit such as 0.0001 would round to 0, which curl takes
        // as no limit, hence the minimum of 1.
        const long ms = std::max(1L, std::lround(t.timeoutSeconds * 1000.0));
        ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms) == CURLE_OK;
    }
    if (t.method == HttpMethod::Post) {
        ok = ok && curl_easy_setopt(e, CURLOPT_POST, 1L) == CURLE_OK;
        // With an explicit size the body may contain zero bytes. curl does not copy it, so it must
        // stay unchanged until the handle is gone.
        ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size())) ==
                       CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data()) == CURLE_OK;
    }
    return ok;
}

}  // namespace

std::shared_ptr<HttpWorker> HttpWorker::Shared() {
    static const std::shared_ptr<HttpWorker> s_shared = std::make_shared<HttpWorker>();
    return s_shared;
}

HttpWorker::HttpWorker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
    if (!_multi) {
        Log::Error("HttpWorker: could not create the transfer multiplexer");
        return;
    }
    _thread = std::thread([this] { Run(); });
}

// The order matters: the thread uses the multi handle until it ends, so it is told to stop, woken
// and joined before the handle is destroyed.
HttpWorker::~HttpWorker() {
    _stopping.store(true);
    Wake();
    if (_thread.joinable()) _thread.join();
    if (_multi) curl_multi_cleanup(_multi);
    curl_global_cleanup();
}

void HttpWorker::Enqueue(std::shared_ptr<HttpTransfer> transfer) {
    // Without a multi handle no thread runs, so the failure is published at once on the caller's
    // thread.
    if (!_multi) {
        transfer->error = "Could not start the transfer";
        Publish(*transfer, HttpResult::ConnectionError);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _incoming.push_back(std::move(transfer));
    }
    Wake();
}

// curl_multi_wakeup is the one multi call that curl allows from another thread.
void HttpWorker::Wake() {
    if (_multi) curl_multi_wakeup(_multi);
}

void HttpWorker::Run() {
    std::vector<ActiveTransfer> active;
    std::vector<std::shared_ptr<HttpTransfer>> incoming;
    // The easy handle leaves the multi handle before it is destroyed, and the header list goes
    // last because curl refers to it without copying.
    auto release = [this](ActiveTransfer& a) {
        curl_multi_remove_handle(_multi, a.easy);
        curl_easy_cleanup(a.easy);
        curl_slist_free_all(a.headers);
    };

    while (!_stopping.load()) {
        {
            std::lock_guard lock(_mutex);
            // Swapping keeps the lock short; setting up transfers happens outside it, so Enqueue
            // hardly waits.
            incoming.swap(_incoming);
        }
        for (auto& transfer : incoming) {
            if (transfer->cancelled.load()) continue;
            ActiveTransfer a{std::move(transfer), curl_easy_init(), nullptr};
            if (!a.easy || !Configure(a) || curl_multi_add_handle(_multi, a.easy) != CURLM_OK) {
                a.transfer->error = "Could not start the transfer";
                Publish(*a.transfer, HttpResult::ConnectionError);
                if (a.easy) curl_easy_cleanup(a.easy);
                curl_slist_free_all(a.headers);
                continue;
            }
            active.push_back(std::move(a));
        }
        incoming.clear();

        // Runs before curl does any work, so a cancelled transfer receives no more callbacks from
        // this pass.
        std::erase_if(active, [&](ActiveTransfer& a) {
            if (!a.transfer->cancelled.load()) return false;
            release(a);
            return true;
        });

        int running = 0;
        curl_multi_perform(_multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(_multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The handle and code are copied out because the message is no longer valid once
            // release removes the handle.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = std::find_if(active.begin(), active.end(),
                                   [easy](const ActiveTransfer& a) { return a.easy == easy; });
            if (it == active.end()) continue;
            // Must come before release, as it still queries the easy handle.
            Complete(*it->transfer, easy, code);
            release(*it);
            active.erase(it);
        }
        // A wake-up sent before this call is remembered and ends it immediately, so a transfer
        // queued during the pass does not wait out the sleep.
        curl_multi_poll(_multi, nullptr, 0, IDLE_POLL_MILLISECONDS, nullptr);
    }

    // Transfers cut off by shutdown must leave the multi handle before the destructor cleans it
    // up.
    for (auto& a : active) release(a);
}

}  // namespace engine
