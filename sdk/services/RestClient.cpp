/*
 * Sends GET and POST requests and reports each outcome through one of two callbacks. Get and Post
 * build the request with the common headers and hand it to Run, a coroutine that owns it, checks
 * it once a frame and releases it when done. Awake and OnDestroy maintain the shared reference
 * that Instance returns. CommonHeaders asks MaySendSecretTo about the address before it adds the
 * app secret.
 */
#include "sdk/services/RestClient.h"

#include <cctype>

#include "platform/device/Application.h"
#include "sdk/services/NDebug.h"
#include "sdk/services/NimbrelAppSettingsLoader.h"

namespace NimbrelFoundation::Network {

namespace {

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

RestClient* RestClient::Instance() {
    return s_instance.Get();
}

void RestClient::Awake() {
    s_instance = this;
}

void RestClient::OnDestroy() {
    // Cleared only if it still points here, so an older component destroyed late does not
    // unregister a newer one.
    if (s_instance.Get() == this) s_instance.Reset();
}

bool RestClient::MaySendSecretTo(const std::string& url) {
    const std::string lower = Lower(url);
    if (lower.rfind("https://", 0) == 0) return true;
    if (lower.rfind("http://", 0) != 0) return false;
    std::string authority = lower.substr(7, lower.find_first_of("/?#", 7) - 7);
    // User information comes before the host, so "localhost@other" must be judged as "other".
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    std::string host = authority;
    if (!host.empty() && host.front() == '[') {
        // A bracketed IPv6 host contains colons itself, so it is cut after the bracket:
        // "[::1]:8080" gives "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the empty
        // host is refused.
        host = host.substr(0, host.find(']') + 1);
    } else if (const auto colon = host.find(':'); colon != std::string::npos) {
        host = host.substr(0, colon);
    }
    // Whole-text comparison, so a longer name that merely starts with "localhost" does not match.
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

std::vector<engine::HttpHeader> RestClient::CommonHeaders(const std::string& url) {
    std::vector<engine::HttpHeader> headers = {{"pn", engine::Application::identifier()}, {"p", "1"}};
    if (MaySendSecretTo(url)) {
        headers.push_back({"secret", Config::NimbrelAppSettingsLoader::AppSettings().AppSecret()});
    } else {
        Common::NDebug::LogWarning(Common::NDebug::Format(
            "RestClient: {0} is not an https address; the request goes without the app secret", url));
    }
    return headers;
}

void RestClient::Get(const std::string& url, Callback onSuccess, Callback onError) {
    StartCoroutine(Run(engine::HttpRequest::Get(url, CommonHeaders(url), timeoutSeconds),
                       std::move(onSuccess), std::move(onError)));
}

void RestClient::Post(const std::string& url, const std::string& data, Callback onSuccess, Callback onError) {
    StartCoroutine(
        Run(engine::HttpRequest::Post(url, data, "application/json", CommonHeaders(url), timeoutSeconds),
            std::move(onSuccess), std::move(onError)));
}

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once Get or Post has returned.
engine::Routine RestClient::Run(std::unique_ptr<engine::HttpRequest> request, Callback onSuccess,
                                Callback onError) {
    request->Send();
    while (!request->isDone()) co_await engine::NextFrame{};
    // The texts are taken before the request is let go: disposing of it clears them.
    if (request->result() == engine::HttpResult::Success) {
        const std::string body = request->text();
        // Released before the callback, so one that starts another request does not run while this
        // one is still held.
        request->Dispose();
        if (onSuccess) onSuccess(body);
    } else {
        const std::string error = request->error();
        request->Dispose();
        if (onError) onError(error);
    }
}

}  // namespace NimbrelFoundation::Network
