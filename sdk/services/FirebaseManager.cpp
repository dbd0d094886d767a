// Firebase analytics side: the ready flag and the queues share one lock, and the flush holds it, so
// an event from another thread can neither be lost between check and queue nor overtake the queue.
#include "sdk/services/FirebaseManager.h"

#include "platform/services/AnalyticsService.h"

namespace NimbrelFoundation::Firebase {

std::atomic<FirebaseManager*> FirebaseManager::s_instance{nullptr};
std::mutex FirebaseManager::s_lockObj;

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
    delete s_instance.exchange(nullptr, std::memory_order_acq_rel);
}

void FirebaseManager::LogFirebaseEvent(std::string eventName, std::vector<Parameter> parameters) {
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

void FirebaseManager::SetFirebaseUserId(std::string userId) {
    std::lock_guard lock(_analyticsLock);
    if (_isInitialized)
        engine::AnalyticsService::SetUserId(userId);
    else
        _userId = std::move(userId);
}

bool FirebaseManager::IsInitialized() const {
    std::lock_guard lock(_analyticsLock);
    return _isInitialized;
}

void FirebaseManager::MarkInitialized() {
    std::lock_guard lock(_analyticsLock);
    if (_isInitialized) return;
    _isInitialized = true;
    for (const FirebaseEvent& event : queuedEvents)
        engine::AnalyticsService::LogEvent(event.EventName(), event.Parameters());
    queuedEvents.clear();
    for (const FirebaseProperty& property : queuedProperties)
        engine::AnalyticsService::SetUserProperty(property.Name(), property.Value());
    queuedProperties.clear();
    if (!_userId.empty()) engine::AnalyticsService::SetUserId(_userId);
    _userId.clear();
}

}  // namespace NimbrelFoundation::Firebase
