// State of one request shared between its owner and the transfer worker. The worker writes the
// response fields and then publishes `result` with release order; the owner reads them only after
// seeing a finished result, so they need no lock.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace engine {

class HttpTransfer {
public:
    static constexpr std::size_t ERROR_BUFFER_SIZE = 256;

    // Fixed before the transfer is queued.
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string body;
    std::vector<std::string> headerLines;
    double timeoutSeconds = 0;

    std::atomic<bool> cancelled{false};
    std::atomic<HttpResult> result{HttpResult::InProgress};

    // Written by the worker only.
    long responseCode = 0;
    std::string error;
    std::string text;
    HttpHeaderMap responseHeaders;
    std::string statusLine;
    std::string limitError;
    std::size_t headerBytes = 0;
    std::array<char, ERROR_BUFFER_SIZE> transportError{};
};

}  // namespace engine
