// One HTTP GET or POST, run by the shared transfer worker and polled from the thread that owns it.
// The owner never blocks: Send() only queues, and Dispose() or destruction cancels and lets go.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HttpTransfer;
class HttpWorker;

enum class HttpMethod { Get, Post };

// ProtocolError: the server answered with a status of 400 or more. ConnectionError: no usable
// answer (name lookup, refused connection, time-out, TLS, oversized response, aborted request).
enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError };

struct HttpHeader {
    std::string name;
    std::string value;
};

// Header names compare without regard to ASCII case, as HTTP defines them.
struct HeaderNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

using HttpHeaderMap = std::map<std::string, std::string, HeaderNameLess>;

class HttpRequest {
public:
    // A hostile or broken server must not be able to exhaust memory through us.
    static constexpr std::size_t MAX_BODY_BYTES = 16u * 1024u * 1024u;
    static constexpr std::size_t MAX_HEADER_BYTES = 1024u * 1024u;
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 60.0;

    // timeoutSeconds bounds the whole transfer; 0 or less means no limit. The body is sent only
    // with POST. Headers whose name or value could break the request framing are dropped.
    HttpRequest(HttpMethod method, std::string url, std::string body = {}, std::string contentType = {},
                std::vector<HttpHeader> headers = {}, double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    static std::unique_ptr<HttpRequest> Get(std::string url, std::vector<HttpHeader> headers = {},
                                            double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS);
    static std::unique_ptr<HttpRequest> Post(std::string url, std::string body, std::string contentType,
                                             std::vector<HttpHeader> headers = {},
                                             double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS);

    // Starts the transfer once; later calls are ignored.
    void Send();
    // Cancels a running transfer and releases the response. Afterwards the request reads as a
    // finished ConnectionError "Request disposed" with no body; copy what you need first.
    void Dispose();

    bool isDone() const;
    HttpResult result() const;
    // The last HTTP status received (0 when none); meaningful once done.
    long responseCode() const;
    // Empty on success; the status line on ProtocolError; the transport's message otherwise.
    const std::string& error() const;
    // Response body; empty until done.
    const std::string& text() const;
    // Headers of the final response (after redirects); empty until done. Repeated fields are
    // joined with ", ".
    const HttpHeaderMap& responseHeaders() const;
    // Value of one response header, or the empty string when absent.
    std::string GetResponseHeader(std::string_view name) const;

private:
    const HttpTransfer* Finished() const;

    std::shared_ptr<HttpTransfer> _transfer;
    std::shared_ptr<HttpWorker> _worker;
    bool _sent = false;
};

}  // namespace engine
