// Owner side of an HTTP request: builds the header lines once, hands the transfer to the worker and
// reads the published response.
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/HttpWorker.h"

namespace engine {
namespace {

// Validates and assembles the request when it is constructed, then passes the shared transfer to
// the worker on Send and afterwards only polls it. Each response getter goes through one check of
// the published result, so fields the worker may still be writing are not read early. After
// Dispose the transfer pointer is null, and the getters answer with fixed fallbacks instead. The
// returned references stay valid only as long as the transfer does, except for the static
// fallbacks.
const std::string& EmptyString() {
    static const std::string s_empty;
    return s_empty;
}

const std::string& DisposedError() {
    static const std::string s_disposed = "Request disposed";
    return s_disposed;
}

// The character arrives unsigned because std::isalnum is undefined for negative values, which a
// plain char may hold.
bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsValidName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

// Control characters (CR and LF above all) would let a value end the header and inject others.
bool IsValidValue(std::string_view value) {
    // Tab is allowed as legal whitespace inside a value, and bytes from 0x80 up pass, so UTF-8
    // text survives.
    return std::none_of(value.begin(), value.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t') || u == 0x7F;
    });
}

// Two names are equal when neither sorts before the other, which keeps this test in step with the
// header map.
bool SameName(std::string_view a, std::string_view b) {
    return !HeaderNameLess{}(a, b) && !HeaderNameLess{}(b, a);
}

bool AppendHeaderLine(std::vector<std::string>& lines, std::string_view name, std::string_view value) {
    if (!IsValidName(name) || !IsValidValue(value)) {
        Log::Warning("HttpRequest: dropped a request header with an invalid name or value");
        return false;
    }
    // curl drops a header given as "Name:"; "Name;" is its way to send one with an empty value.
    lines.push_back(value.empty() ? std::string(name) + ";" : std::string(name) + ": " + std::string(value));
    return true;
}

}  // namespace

// Must stay a strict ordering, since the map treats names as duplicates when neither is less:
// "ETag" and "etag" share one entry.
bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

HttpRequest::HttpRequest(HttpMethod method, std::string url, std::string body, std::string contentType,
                         std::vector<HttpHeader> headers, double timeoutSeconds)
    : _transfer(std::make_shared<HttpTransfer>()) {
    HttpTransfer& t = *_transfer;
    t.method = method;
    t.url = std::move(url);
    t.timeoutSeconds = timeoutSeconds;
    // True only if the line was really added. If contentType is empty or rejected, a Content-Type
    // among the caller's headers is still used.
    const bool hasContentType = method == HttpMethod::Post && !contentType.empty() &&
                                AppendHeaderLine(t.headerLines, "Content-Type", contentType);
    if (method == HttpMethod::Post) {
        t.body = std::move(body);
        // Without this curl holds larger bodies back for up to a second waiting for "100 Continue".
        t.headerLines.emplace_back("Expect:");
    }
    for (const HttpHeader& h : headers) {
        // The contentType argument wins, so the request does not carry the field twice.
        if (hasContentType && SameName(h.name, "Content-Type")) continue;
        AppendHeaderLine(t.headerLines, h.name, h.value);
    }
}

HttpRequest::~HttpRequest() {
    Dispose();
}

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url, std::vector<HttpHeader> headers,
                                              double timeoutSeconds) {
    return std::make_unique<HttpRequest>(HttpMethod::Get, std::move(url), std::string(), std::string(),
                                         std::move(headers), timeoutSeconds);
}

std::unique_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body, std::string contentType,
                                               std::vector<HttpHeader> headers, double timeoutSeconds) {
    return std::make_unique<HttpRequest>(HttpMethod::Post, std::move(url), std::move(body),
                                         std::move(contentType), std::move(headers), timeoutSeconds);
}

void HttpRequest::Send() {
    // After Dispose there is no transfer left, so a late Send does nothing.
    if (_sent || !_transfer) return;
    _sent = true;
    _worker = HttpWorker::Shared();
    _worker->Enqueue(_transfer);
}

void HttpRequest::Dispose() {
    if (_transfer) {
        // Only a sent, unfinished transfer needs the worker's attention; waking it for others
        // would be wasted work.
        const bool running =
            _sent && _transfer->result.load(std::memory_order_acquire) == HttpResult::InProgress;
        // The flag must be set before the wake-up, or the worker could look, find nothing
        // cancelled and go back to sleep.
        _transfer->cancelled.store(true);
        if (running) _worker->Wake();
        // Drops only the owner's share; a worker still busy with the transfer holds its own.
        _transfer.reset();
    }
    _worker.reset();
}

// The acquire load pairs with the release store in the worker's Publish: seeing a finished result
// guarantees that the response fields written before it are visible too.
const HttpTransfer* HttpRequest::Finished() const {
    if (!_transfer || _transfer->result.load(std::memory_order_acquire) == HttpResult::InProgress)
        return nullptr;
    return _transfer.get();
}

bool HttpRequest::isDone() const {
    return result() != HttpResult::InProgress;
}

HttpResult HttpRequest::result() const {
    return _transfer ? _transfer->result.load(std::memory_order_acquire) : HttpResult::ConnectionError;
}

long HttpRequest::responseCode() const {
    const HttpTransfer* t = Finished();
    return t ? t->responseCode : 0;
}

const std::string& HttpRequest::error() const {
    if (!_transfer) return DisposedError();
    const HttpTransfer* t = Finished();
    return t ? t->error : EmptyString();
}

const std::string& HttpRequest::text() const {
    const HttpTransfer* t = Finished();
    return t ? t->text : EmptyString();
}

const HttpHeaderMap& HttpRequest::responseHeaders() const {
    static const HttpHeaderMap s_none;
    const HttpTransfer* t = Finished();
    return t ? t->responseHeaders : s_none;
}

// Returns a copy, so unlike the reference from text() it outlives Dispose. The lookup ignores case
// through the map's ordering.
std::string HttpRequest::GetResponseHeader(std::string_view name) const {
    const HttpHeaderMap& headers = responseHeaders();
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

}  // namespace engine
