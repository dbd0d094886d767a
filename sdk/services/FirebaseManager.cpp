// The analytics platform's start-up and remote configuration. The dependency check, fetch and
// activation continue on the main thread; the service accepts the defaults on its own thread and
// from there only sets the atomic ready flag and starts the fetch. The analytics ready flag and the
// queues share one lock, and the flush holds it, so an event from another thread can neither be
// lost between check and queue nor overtake the queue.
#include "sdk/services/FirebaseManager.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "platform/device/Application.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/CrashReportService.h"
#include "platform/services/DateTime.h"
#include "platform/services/MessagingService.h"
#include "sdk/services/NDebug.h"

namespace NimbrelFoundation::Firebase {

using Common::NDebug;
using engine::RemoteConfigService;
using engine::RemoteConfigValue;

std::atomic<FirebaseManager*> FirebaseManager::s_instance{nullptr};
std::mutex FirebaseManager::s_lockObj;

namespace {

std::string DefaultText(const RemoteConfigDefault& value) {
    return RemoteConfigService::DefaultText(value);
}

// Any number but zero counts as true, so 0.5 is true. Text must spell true or false once its
// whitespace is removed and its letters are lowered: " True " gives true, while "1" and "yes" give
// nothing and leave the fallback to the getter.
std::optional<bool> DefaultToBool(const RemoteConfigDefault& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number != 0;
    if (const double* number = std::get_if<double>(&value)) return *number != 0;
    std::string word;
    for (char c : std::get<std::string>(value))
        if (!std::isspace(static_cast<unsigned char>(c)))
            word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (word == "true") return true;
    if (word == "false") return false;
    return std::nullopt;
}

std::optional<std::int64_t> DefaultToLong(const RemoteConfigDefault& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
    if (const double* number = std::get_if<double>(&value)) {
        // Rounded to the nearest whole number, halves to even.
        const double rounded = std::nearbyint(*number);
        // The upper limit is 2^63, one more than the largest int64, so it is itself refused, while
        // -2^63 just fits. The test has to come before the cast, because casting a double outside
        // the range is undefined behaviour. NaN and infinity fail the first condition.
        if (!std::isfinite(rounded) || rounded < -9.2233720368547758e18 || rounded >= 9.2233720368547758e18)
            return std::nullopt;
        return static_cast<std::int64_t>(rounded);
    }
    return RemoteConfigValue::ParseLong(std::get<std::string>(value));
}

std::optional<double> DefaultToDouble(const RemoteConfigDefault& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? 1.0 : 0.0;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<double>(*number);
    if (const double* number = std::get_if<double>(&value)) return *number;
    return RemoteConfigValue::ParseDouble(std::get<std::string>(value));
}

// The fallback here is only wording for the log. The getter returns the actual value itself, so
// the two must be changed together.
void LogUnconverted(const std::string& key, const std::string& text, const char* type, const char* fallback) {
    NDebug::LogWarning(NDebug::Format(
        "Remote config value \"{0}\" of \"{1}\" is not {2}; {3} is used instead", text, key, type, fallback));
}

std::string FetchTimeText(std::int64_t milliseconds) {
    return engine::DateTime::FromUnixMilliseconds(milliseconds).ToGeneralText();
}

}  // namespace

FirebaseManager::FirebaseManager() {
    // These values answer the getters until the service has accepted them as its defaults. The
    // type chosen for each matters in that time, since the getters convert from the stored type:
    // 120 reads as a number, and as true, but not as text. The latest version defaults to the
    // running app's own, so a comparison finds nothing newer until another value is supplied.
    _defaultRemoteConfigValues = {
        {"collapsible_banner_enabled", true},
        {"collapsible_banner_fallback_enabled", true},
        {"mrec_enabled", true},
        {"nbl_collapsible_banner_interval", std::int64_t{120}},
        {"nbl_latest_version", engine::Application::version()},
        {"enable_collapsible_banner_from_day", std::int64_t{0}},
        {"nbl_native_ads_enabled", true},
        {"collapsible_banner_expand_on_refresh_enabled", false},
        {"collapsible_banner_auto_refresh_interval", std::int64_t{60}},
        {"nbl_admob_aoa_enabled", true},
        {"nbl_yandex_aoa_enabled", false},
        {"nbl_admob_backup_enabled", true},
    };
}

// Double-checked creation. The acquire load pairs with the release store, so a thread that sees
// the pointer also sees the finished object without taking the lock. The second load, under the
// lock, catches a manager made by another thread since the first; without it two could be built,
// and events queued in one would never be flushed by the other.
FirebaseManager& FirebaseManager::Instance() {
    FirebaseManager* instance = s_instance.load(std::memory_order_acquire);
    if (instance) return *instance;
    std::lock_guard lock(s_lockObj);
    instance = s_instance.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new FirebaseManager();
        s_instance.store(instance, std::memory_order_release);
    }
    return *instance;
}

void FirebaseManager::ResetInstanceForTests() {
    std::lock_guard lock(s_lockObj);
    // References from Instance and continuations still pending, which capture the manager's
    // address, must be finished with before this runs.
    delete s_instance.exchange(nullptr, std::memory_order_acq_rel);
}

// Returns at once; the work is done when the check's result arrives on the main thread. Until then
// events, properties and the user id are held back, and requests for messaging or remote
// configuration are remembered in the pending flags.
void FirebaseManager::Initialize(bool initializeFirebaseMessaging) {
    if (IsInitialized()) return;
    engine::ServicesApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [this, initializeFirebaseMessaging](const engine::ServiceTask<engine::DependencyStatus>& task) {
            OnDependencyCheck(task.Result(), initializeFirebaseMessaging);
        });
}

void FirebaseManager::OnDependencyCheck(engine::DependencyStatus status, bool initializeFirebaseMessaging) {
    if (status != engine::DependencyStatus::Available) {
        NDebug::LogError(NDebug::Format("Could not resolve all Firebase dependencies: {0}",
                                        engine::DependencyStatusName(status)));
        // Nothing is marked or cleared on failure: the queues and pending flags stay as they are,
        // and a later Initialize can try again.
        return;
    }
    // A second check started before the first ended finds the work done.
    if (IsInitialized()) return;
    engine::ServicesApp::DefaultInstance();
    engine::CrashReportService::SetReportUncaughtExceptionsAsFatal(true);
    // Sends what was queued. From here on InitializeFirebaseMessaging and
    // InitializeFirebaseRemoteConfig act at once instead of setting a pending flag, so the
    // requests made earlier are picked up just below.
    MarkInitialized();
    if (initializeFirebaseMessaging || _pendingInitializeFirebaseMessaging) AttachMessagingHandlers();
    if (_pendingInitializeFirebaseRemoteConfig) {
        _pendingInitializeFirebaseRemoteConfig = false;
        StartRemoteConfigSetUp();
    }
}

void FirebaseManager::InitializeFirebaseMessaging() {
    if (IsInitialized())
        AttachMessagingHandlers();
    else
        _pendingInitializeFirebaseMessaging = true;
}

void FirebaseManager::AttachMessagingHandlers() {
    // The request can come both from Initialize's argument and from InitializeFirebaseMessaging. A
    // second subscription would log each message twice.
    if (_firebaseMessagingInitialized) return;
    _firebaseMessagingInitialized = true;
    // The token identifies the device to the messaging service; it stays out of the log.
    engine::MessagingService::SubscribeTokenReceived(
        [](const std::string&) { NDebug::Log("Received a registration token for push messages."); });
    engine::MessagingService::SubscribeMessageReceived([](const engine::MessagingService::Message& message) {
        NDebug::Log("Received a new message from: " + message.from);
    });
}

void FirebaseManager::InitializeFirebaseRemoteConfig(const RemoteConfigDefaults& defaultValues) {
    // A caller's value replaces the built-in one of the same key and leaves the other keys alone:
    // passing "mrec_enabled" as false changes just that entry. The merge comes before the ready
    // check, so the set-up sends the new values whether it runs now or later.
    for (const auto& [key, value] : defaultValues) _defaultRemoteConfigValues.insert_or_assign(key, value);
    if (IsInitialized())
        StartRemoteConfigSetUp();
    else
        _pendingInitializeFirebaseRemoteConfig = true;
}

void FirebaseManager::StartRemoteConfigSetUp() {
    // A snapshot of the merged table: defaults added later reach the service only through another
    // run of this set-up.
    const std::map<std::string, RemoteConfigDefault> defaults(_defaultRemoteConfigValues.begin(),
                                                              _defaultRemoteConfigValues.end());
    RemoteConfigService::SetDefaultsAsync(defaults).ContinueWith([this](const engine::ServiceTask<>&) {
        // Moves the getters from the local table to the service, which is why it waits until the
        // service has dealt with the defaults. Ready does not mean that remote values have
        // arrived; _isRemoteConfigFetched tells that.
        _isRemoteConfigReady.store(true, std::memory_order_release);
        FetchRemoteConfig();
    });
}

void FirebaseManager::FetchRemoteConfig() {
    RemoteConfigService::FetchAsync(FETCH_CACHE_EXPIRATION_SECONDS)
        .ContinueWithOnMainThread([this](const engine::ServiceTask<>& fetch) { OnFetchEnded(fetch); });
}

// Each path ends in one OnRemoteConfigFetchCompleted call: false for a task that did not complete
// or a status other than success, true after activation. The flag is set before the event, so a
// listener that reads it sees the outcome it is being told of.
void FirebaseManager::OnFetchEnded(const engine::ServiceTask<>& fetch) {
    if (!fetch.IsCompleted()) {
        NDebug::LogError("Firebase Remote Config Retrieval hasn't finished.");
        _isRemoteConfigFetchError.store(true, std::memory_order_release);
        OnRemoteConfigFetchCompleted.Invoke(false);
        return;
    }
    if (RemoteConfigService::Info().lastFetchStatus != engine::FetchStatus::Success) {
        _isRemoteConfigFetchError.store(true, std::memory_order_release);
        OnRemoteConfigFetchCompleted.Invoke(false);
        return;
    }
    // Getters see fetched values only after activation, so the fetched flag and the event wait for
    // it. The activation's own result is not looked at: true is reported even if nothing new was
    // activated.
    RemoteConfigService::ActivateAsync().ContinueWithOnMainThread([this](const engine::ServiceTask<bool>&) {
        _isRemoteConfigFetched.store(true, std::memory_order_release);
        OnRemoteConfigFetchCompleted.Invoke(true);
        NDebug::LogFormat("Remote data loaded and ready for use. Last fetch time {0}.",
                          FetchTimeText(RemoteConfigService::Info().fetchTimeMilliseconds));
    });
}

// The pointer leads into the table itself, so use it at once and do not keep it; null means the
// key has no default.
const RemoteConfigDefault* FirebaseManager::FindDefault(const std::string& key) const {
    const auto it = _defaultRemoteConfigValues.find(key);
    return it == _defaultRemoteConfigValues.end() ? nullptr : &it->second;
}

// The getters share this shape: before the service is ready they convert the local default,
// afterwards they ask the service. In the local path an unknown key gives the fallback silently,
// while a value that is there but cannot be converted also logs a warning.
bool FirebaseManager::GetRCBoolValue(const std::string& key) const {
    if (!IsRemoteConfigReady()) {
        const RemoteConfigDefault* value = FindDefault(key);
        if (!value) return false;
        if (auto flag = DefaultToBool(*value)) return *flag;
        LogUnconverted(key, DefaultText(*value), "a boolean", "false");
        return false;
    }
    const RemoteConfigValue value = RemoteConfigService::GetValue(key);
    if (auto flag = value.Boolean()) return *flag;
    LogUnconverted(key, value.text, "a boolean", "false");
    return false;
}

std::int64_t FirebaseManager::GetRCLongValue(const std::string& key) const {
    if (!IsRemoteConfigReady()) {
        const RemoteConfigDefault* value = FindDefault(key);
        // The caller cannot tell this 0 from a default that really is 0.
        if (!value) return 0;
        if (auto number = DefaultToLong(*value)) return *number;
        LogUnconverted(key, DefaultText(*value), "a whole number", "0");
        return 0;
    }
    const RemoteConfigValue value = RemoteConfigService::GetValue(key);
    if (auto number = value.Long()) return *number;
    LogUnconverted(key, value.text, "a whole number", "0");
    return 0;
}

double FirebaseManager::GetRCDoubleValue(const std::string& key) const {
    if (!IsRemoteConfigReady()) {
        const RemoteConfigDefault* value = FindDefault(key);
        if (!value) return 0.0;
        // Flags and whole numbers convert too: true gives 1.0 and 120 gives 120.0.
        if (auto number = DefaultToDouble(*value)) return *number;
        LogUnconverted(key, DefaultText(*value), "a number", "0");
        return 0.0;
    }
    const RemoteConfigValue value = RemoteConfigService::GetValue(key);
    if (auto number = value.Double()) return *number;
    LogUnconverted(key, value.text, "a number", "0");
    return 0.0;
}

// Before the service is ready only a default stored as text counts; a flag or a number gives no
// text and a warning. Afterwards the service's text is passed on without conversion, so the result
// then always holds a value.
std::optional<std::string> FirebaseManager::GetRCStringValue(const std::string& key) const {
    if (!IsRemoteConfigReady()) {
        const RemoteConfigDefault* value = FindDefault(key);
        if (!value) return std::nullopt;
        if (const auto* text = std::get_if<std::string>(value)) return *text;
        LogUnconverted(key, DefaultText(*value), "a text", "no text");
        return std::nullopt;
    }
    return RemoteConfigService::GetValue(key).text;
}

void FirebaseManager::LogFirebaseEvent(std::string eventName, std::vector<Parameter> parameters) {
    // Held through the service call as well, so events from several threads go out one at a time
    // and wait while MarkInitialized empties the queue.
    std::lock_guard lock(_analyticsLock);
    if (_isInitialized)
        engine::AnalyticsService::LogEvent(eventName, parameters);
    else
        queuedEvents.emplace_back(std::move(eventName), std::move(parameters));
}

void FirebaseManager::SetFirebaseProperty(std::string name, std::string value) {
    std::lock_guard lock(_analyticsLock);
    if (_isInitialized)
        engine::AnalyticsService::SetUserProperty(name, value);
    else
        queuedProperties.emplace_back(std::move(name), std::move(value));
}

// There is one slot, not a queue: of several ids set before start-up has finished, only the last
// is sent.
void FirebaseManager::SetFirebaseUserId(std::string userId) {
    std::lock_guard lock(_analyticsLock);
    if (_isInitialized)
        engine::AnalyticsService::SetUserId(userId);
    else
        _userId = std::move(userId);
}

// Takes the lock itself. The methods that already hold it, such as LogFirebaseEvent and
// MarkInitialized, read the field directly instead of calling this.
bool FirebaseManager::IsInitialized() const {
    std::lock_guard lock(_analyticsLock);
    return _isInitialized;
}

// Held-back data goes out as events first, then properties, then the user id, each queue in the
// order it was filled. Queued events therefore reach the service before the properties and the id
// that were held back with them.
void FirebaseManager::MarkInitialized() {
    std::lock_guard lock(_analyticsLock);
    // A repeated call ends here, so nothing is sent twice.
    if (_isInitialized) return;
    _isInitialized = true;
    for (const FirebaseEvent& event : queuedEvents)
        engine::AnalyticsService::LogEvent(event.EventName(), event.Parameters());
    queuedEvents.clear();
    for (const FirebaseProperty& property : queuedProperties)
        engine::AnalyticsService::SetUserProperty(property.Name(), property.Value());
    queuedProperties.clear();
    // An empty id means that none is waiting, so the service is not called with it.
    if (!_userId.empty()) engine::AnalyticsService::SetUserId(_userId);
    _userId.clear();
}

}  // namespace NimbrelFoundation::Firebase
