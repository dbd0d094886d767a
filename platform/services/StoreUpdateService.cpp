/*
 * Answers update queries from the network state and the configuration, and ends each update flow
 * with a fault. Both methods read their inputs at once, return a pending task and settle it in a
 * delayed callback, adding a store record just before the task is settled.
 */
#include "platform/services/StoreUpdateService.h"

#include "platform/net/Reachability.h"
#include "platform/services/ServicesConfig.h"
#include "platform/services/StoreRecords.h"

namespace engine {

ServiceTask<AppUpdateInfo> StoreUpdateService::RequestAppUpdateInfo() {
    ServiceTask<AppUpdateInfo> task;
    const bool online = Reachability::Current() != NetworkReachability::NotReachable;
    const bool available = ServicesConfig::Current().storeUpdateAvailable;
    ServicesHost::After(StoreRecords::LATENCY_SECONDS, [task, online, available] {
        if (!online) {
            StoreRecords::Add("update_info_failed", "the store cannot be reached");
            task.SetFaulted("the store cannot be reached");
            return;
        }
        AppUpdateInfo info;
        info.availability =
            available ? UpdateAvailability::UpdateAvailable : UpdateAvailability::UpdateNotAvailable;
        StoreRecords::Add("update_info", available ? "update_available" : "update_not_available");
        task.SetResult(info);
    });
    return task;
}

ServiceTask<> StoreUpdateService::StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options) {
    ServiceTask<> task;
    const bool immediate = options.type == AppUpdateType::Immediate;
    // Reduced to a bool now, because the callback runs after the caller's `info` may be gone.
    // Unknown, the default, counts as not available.
    const bool available = info.availability == UpdateAvailability::UpdateAvailable;
    // Recorded before the delay, so the start of a flow precedes its failure in the records.
    StoreRecords::Add("update_flow_started", immediate ? "immediate" : "flexible");
    ServicesHost::After(StoreRecords::LATENCY_SECONDS, [task, available] {
        // Both cases fail; availability only picks the reason.
        const char* reason =
            available ? "the stand-in store cannot install a build" : "no update is available";
        StoreRecords::Add("update_flow_failed", reason);
        task.SetFaulted(reason);
    });
    return task;
}

}  // namespace engine
