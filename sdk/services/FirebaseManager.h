// The SDK's door to the analytics platform: the dependency check, crash reports, push messaging,
// the remote-configuration life cycle (in-app defaults, one fetch per start, activation, typed
// reads) and the analytics queues. Events, user properties and the user id made before the platform
// is usable are kept in memory and sent, in the order they were made, once it is.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServicesApp.h"
#include "sdk/services/FirebaseEvent.h"
#include "sdk/services/FirebaseProperty.h"

namespace NimbrelFoundation::Firebase {

// An in-app default: a boolean, a whole number, a number or a text.
using RemoteConfigDefault = engine::RemoteConfigDefault;
using RemoteConfigDefaults = std::vector<std::pair<std::string, RemoteConfigDefault>>;

class FirebaseManager {
public:
    // A cached fetch younger than this is used without asking the server.
    static constexpr double FETCH_CACHE_EXPIRATION_SECONDS = 10 * 60;

    // Created on first use, from any thread, and kept for the whole process.
    static FirebaseManager& Instance();

    FirebaseManager(const FirebaseManager&) = delete;
    FirebaseManager& operator=(const FirebaseManager&) = delete;

    // Main thread. Starts the dependency check unless already initialized; its end, on the main
    // thread, switches crash reports on, attaches messaging (when asked for now or earlier), starts
    // a pending remote-configuration set-up and sends everything queued.
    void Initialize(bool initializeFirebaseMessaging);
    // Main thread. Attaches the messaging handlers now, or once initialized; never twice.
    void InitializeFirebaseMessaging();
    // Main thread. Adds or replaces defaults by key, then starts the remote-configuration set-up
    // now when initialized, or once the dependency check succeeds.
    void InitializeFirebaseRemoteConfig(const RemoteConfigDefaults& defaultValues);
    // Any thread. Starts a fetch; its end is handled on the main thread.
    void FetchRemoteConfig();

    // Before the service has accepted the defaults these read the local defaults (false, 0, 0.0
    // or no text for an unknown key); afterwards the service's values. A value that does not
    // convert gives false, 0, 0.0 or no text, with a log line.
    bool GetRCBoolValue(const std::string& key) const;
    std::int64_t GetRCLongValue(const std::string& key) const;
    double GetRCDoubleValue(const std::string& key) const;
    std::optional<std::string> GetRCStringValue(const std::string& key) const;

    bool IsInitialized() const;
    bool IsRemoteConfigReady() const { return _isRemoteConfigReady.load(std::memory_order_acquire); }
    bool IsRemoteConfigFetched() const { return _isRemoteConfigFetched.load(std::memory_order_acquire); }
    bool IsRemoteConfigFetchError() const {
        return _isRemoteConfigFetchError.load(std::memory_order_acquire);
    }

    // Raised on the main thread once per fetch: true when its values were activated.
    engine::Event<bool> OnRemoteConfigFetchCompleted;

    // Any thread. Each call is either sent at once or queued and sent exactly once later.
    void LogFirebaseEvent(std::string eventName, std::vector<Parameter> parameters);
    void SetFirebaseProperty(std::string name, std::string value);
    // Before the platform is usable only the last id given is kept.
    void SetFirebaseUserId(std::string userId);

    // The analytics side of a successful start-up: from now on everything is sent at once. The
    // queued events go out first, then the queued properties, then the kept user id if any, all
    // under the lock, so nothing logged meanwhile can overtake them. Later calls do nothing.
    void MarkInitialized();

    // Drops the instance with everything queued; the next Instance() starts afresh. Tests only,
    // with no other thread using the instance and no service work pending for it.
    static void ResetInstanceForTests();

private:
    FirebaseManager();

    void OnDependencyCheck(engine::DependencyStatus status, bool initializeFirebaseMessaging);
    void AttachMessagingHandlers();
    void StartRemoteConfigSetUp();
    void OnFetchEnded(const engine::ServiceTask<>& fetch);
    const RemoteConfigDefault* FindDefault(const std::string& key) const;

    static std::atomic<FirebaseManager*> s_instance;
    static std::mutex s_lockObj;

    // Guards the flag together with the queues, so nothing slips between the check and the queue.
    mutable std::mutex _analyticsLock;
    bool _isInitialized = false;
    std::deque<FirebaseEvent> queuedEvents;
    std::deque<FirebaseProperty> queuedProperties;
    std::string _userId;

    // Main thread only.
    bool _pendingInitializeFirebaseMessaging = false;
    bool _firebaseMessagingInitialized = false;
    bool _pendingInitializeFirebaseRemoteConfig = false;
    std::map<std::string, RemoteConfigDefault> _defaultRemoteConfigValues;

    // Written by the service's threads, read anywhere.
    std::atomic<bool> _isRemoteConfigReady{false};
    std::atomic<bool> _isRemoteConfigFetched{false};
    std::atomic<bool> _isRemoteConfigFetchError{false};
};

}  // namespace NimbrelFoundation::Firebase
