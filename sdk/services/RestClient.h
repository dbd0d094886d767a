// The SDK's small HTTP helper for the maker's services: GET and POST with the common headers (the
// package identifier, the platform and the per-app secret) and a 10-second time-out, each request
// polled by a routine of the helper's object, its result handed to the caller on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpRequest.h"

namespace NimbrelFoundation::Network {

class RestClient : public engine::Behaviour {
public:
    using Callback = std::function<void(const std::string&)>;

    static constexpr double TIMEOUT_SECONDS = 10.0;

    // The helper of the running SDK; null before the start-up has added it or after it is gone.
    static RestClient* Instance();

    // `onSuccess` gets the body (empty when none came); `onError` the transport's error text.
    // Either may be empty.
    void Get(const std::string& url, Callback onSuccess, Callback onError);
    // Sends `data` as UTF-8 JSON.
    void Post(const std::string& url, const std::string& data, Callback onSuccess, Callback onError);

    // The whole-transfer limit of the next requests.
    double timeoutSeconds = TIMEOUT_SECONDS;

    // The common headers for a request to `url`. The secret goes only to https addresses and to this
    // machine, never in the clear over the network.
    static std::vector<engine::HttpHeader> CommonHeaders(const std::string& url);
    static bool MaySendSecretTo(const std::string& url);

    void Awake() override;
    void OnDestroy() override;
    bool UsesFrameCallbacks() const override { return false; }

private:
    engine::Routine Run(std::unique_ptr<engine::HttpRequest> request, Callback onSuccess, Callback onError);

    static inline engine::Ref<RestClient> s_instance;
};

}  // namespace NimbrelFoundation::Network
