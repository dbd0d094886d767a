// Attribution forwarding keeps no state of its own, so calls from ad-network threads need no lock
// beyond the service's. The device-id copy is a routine of the main-thread dispatcher, which lives
// for the whole run.
#include "sdk/services/MMPManager.h"

#include "platform/device/Application.h"
#include "platform/services/AttributionService.h"
#include "sdk/services/FirebaseManager.h"
#include "sdk/services/NBLMainThreadDispatcher.h"
#include "sdk/services/NDebug.h"
#include "sdk/services/NimbrelAppSettingsLoader.h"

namespace NimbrelFoundation::MMP {

std::atomic<MMPManager*> MMPManager::s_instance{nullptr};
std::mutex MMPManager::s_lockObj;

MMPManager& MMPManager::Instance() {
    // Fast path without the lock: the acquire load pairs with the release store below, so a thread
    // that sees the pointer also sees the finished object.
    MMPManager* instance = s_instance.load(std::memory_order_acquire);
    if (instance) return *instance;
    std::lock_guard lock(s_lockObj);
    // Checked again because another thread may have created the instance while this one waited;
    // relaxed is enough, as the mutex already orders the accesses.
    instance = s_instance.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new MMPManager();
        s_instance.store(instance, std::memory_order_release);
    }
    return *instance;
}

void MMPManager::ResetInstanceForTests() {
    std::lock_guard lock(s_lockObj);
    delete s_instance.exchange(nullptr, std::memory_order_acq_rel);
}

void MMPManager::Initialize() {
    engine::AttributionConfig config;
    config.appToken = Config::NimbrelAppSettingsLoader::AppSettings().AndroidAdjustToken;
    config.environment = engine::AttributionEnvironment::Production;
    config.allowSuppressLogLevel = true;
    config.logLevel = engine::AttributionLogLevel::Error;
    // An empty callback leaves the deep-link fields at their defaults. The callback is copied into
    // the configuration, so the manager keeps its own.
    if (_deferredDeepLinkCallback) {
        config.launchDeferredDeeplink = true;
        config.deferredDeeplinkDelegate = _deferredDeepLinkCallback;
        config.callbackObjectName = "Adjust";
    }
    config.sendInBackground = true;
    engine::AttributionService::Start(config);

    // The service is already started here, so a missing dispatcher costs only the user id in
    // analytics. Each call of Initialize starts another copy routine.
    if (Common::NBLMainThreadDispatcher* dispatcher = Common::NBLMainThreadDispatcher::Instance())
        dispatcher->StartCoroutine(CopyDeviceId());
    else
        Common::NDebug::LogError("The attribution device id cannot be copied without a running engine");
}

// Static, so the waiting routine holds no pointer to the manager and does not depend on its
// lifetime.
engine::Routine MMPManager::CopyDeviceId() {
    std::string id = engine::AttributionService::GetAdid();
    // The first request is made without a delay. An id that appears after 0.5 s is picked up by
    // the third repeat, at about 0.6 s.
    while (id.empty()) {
        co_await engine::WaitForSecondsRealtime{DEVICE_ID_POLL_SECONDS};
        id = engine::AttributionService::GetAdid();
    }
    // No check for a ready analytics platform is needed, since FirebaseManager keeps the id until
    // it can be sent.
    Firebase::FirebaseManager::Instance().SetFirebaseUserId(id);
}

void MMPManager::LogEvent(std::string_view eventName) {
    if (eventName.empty()) return;
    engine::AttributionService::TrackEvent(eventName);
}

void MMPManager::GetAdvertisingId(std::function<void(const std::string&)> callback) {
    engine::AttributionService::GetAdvertisingId(std::move(callback));
}

void MMPManager::SetDeferredDeepLinkCallback(std::function<void(const std::string&)> callback) {
    // Replaces any earlier callback; an empty one makes a later Initialize skip the deep-link
    // set-up.
    _deferredDeepLinkCallback = std::move(callback);
}

std::string MMPManager::AppsFlyerDevKey() const {
    return Config::NimbrelAppSettingsLoader::AppSettings().AppsFlyerDevKey;
}

std::string MMPManager::AppsFlyerAppId() const {
    return engine::Application::identifier();
}

}  // namespace NimbrelFoundation::MMP
