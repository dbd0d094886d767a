// Stand-in for the app store's in-app update: it tells whether a newer build is published (as
// services.json says) and takes the request for an immediate update. It cannot install a build, so
// an update flow it is asked to run ends with an error and the app goes on.
#pragma once

#include <string>

#include "platform/services/ServiceTask.h"

namespace engine {

enum class UpdateAvailability {
    Unknown,
    UpdateNotAvailable,
    UpdateAvailable,
    DeveloperTriggeredUpdateInProgress
};
enum class AppUpdateType { Flexible, Immediate };

struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
};

struct AppUpdateOptions {
    AppUpdateType type = AppUpdateType::Immediate;
    bool allowAssetPackDeletion = false;
};

class StoreUpdateService {
public:
    StoreUpdateService() = delete;

    // Main thread. Answers on the main thread after the store's latency; faulted while offline.
    static ServiceTask<AppUpdateInfo> RequestAppUpdateInfo();
    // Main thread. Ends faulted: the stand-in store installs nothing.
    static ServiceTask<> StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options);
};

}  // namespace engine
