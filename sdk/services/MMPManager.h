// The SDK's door to the attribution service: starts it with the app token of the app settings,
// forwards event tokens, asks for the advertising id, and copies the service's device id into
// analytics as the user id once the service has one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"

namespace NimbrelFoundation::MMP {

class MMPManager {
public:
    // How often the device-id copy asks the service again.
    static constexpr float DEVICE_ID_POLL_SECONDS = 0.2f;

    // Created on first use, from any thread, and kept for the whole process.
    static MMPManager& Instance();

    MMPManager(const MMPManager&) = delete;
    MMPManager& operator=(const MMPManager&) = delete;

    // Main thread. Starts the service (production, error-level logging, sending in the background)
    // and the device-id copy, which asks every 200 ms of real time, on the main thread, until the
    // service has an id.
    void Initialize();
    // Any thread. An empty token sends nothing, so an empty token in the app settings switches the
    // mirrored event off.
    void LogEvent(std::string_view eventName);
    // `callback` gets the device's advertising id later, on the main thread.
    void GetAdvertisingId(std::function<void(const std::string&)> callback);

    // Takes effect only when set before Initialize.
    void SetDeferredDeepLinkCallback(std::function<void(const std::string&)> callback);
    std::int64_t AttRequestedTimestamp() const { return _attRequestedTimestamp; }
    bool AttRequesting() const { return _attRequesting; }
    std::string AppsFlyerDevKey() const;
    std::string AppsFlyerAppId() const;

    // Tests only, with no other thread using the instance.
    static void ResetInstanceForTests();

private:
    MMPManager() = default;

    static engine::Routine CopyDeviceId();

    static std::atomic<MMPManager*> s_instance;
    static std::mutex s_lockObj;

    std::function<void(const std::string&)> _deferredDeepLinkCallback;
    std::int64_t _attRequestedTimestamp = 0;
    bool _attRequesting = false;
};

}  // namespace NimbrelFoundation::MMP
