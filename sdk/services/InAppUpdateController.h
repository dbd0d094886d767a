// Offers the store's immediate update when remote configuration names a version newer than the
// installed one and the store confirms an update. The check starts when the component is created
// and waits for this run's remote-configuration fetch to end.
#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/EditorEvent.h"
#include "platform/engine/Routine.h"
#include "platform/services/StoreUpdateService.h"

namespace NimbrelFoundation::Util {

class InAppUpdateController : public engine::Behaviour {
public:
    // Raised when the update process finds nothing to update.
    engine::EditorEvent<> _onAppNotUpdated;

    bool Loading() const { return _loading; }
    // Starts the update process once the check has ended.
    void StartUpdate();

    // Whether `latest` names a newer version than `installed`; false when either is not a version.
    static bool IsNewerVersion(std::string_view installed, std::string_view latest);

    void Awake() override;
    bool UsesFrameCallbacks() const override { return false; }

private:
    engine::Routine CheckForUpdate();
    engine::Routine RunUpdate();

    std::optional<engine::AppUpdateInfo> _appUpdateInfoResult;
    bool _loading = false;
    bool _isUpdateAvailable = false;
};

}  // namespace NimbrelFoundation::Util
