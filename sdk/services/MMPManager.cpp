// Attribution forwarding; the manager keeps no state of its own, so calls from ad-network threads
// need no lock beyond the service's.
#include "sdk/services/MMPManager.h"

#include "platform/services/AttributionService.h"

namespace NimbrelFoundation::MMP {

std::atomic<MMPManager*> MMPManager::s_instance{nullptr};
std::mutex MMPManager::s_lockObj;

MMPManager& MMPManager::Instance() {
    MMPManager* instance = s_instance.load(std::memory_order_acquire);
    if (instance) return *instance;
    std::lock_guard lock(s_lockObj);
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

void MMPManager::LogEvent(std::string_view eventName) {
    if (eventName.empty()) return;
    engine::AttributionService::TrackEvent(eventName);
}

}  // namespace NimbrelFoundation::MMP
