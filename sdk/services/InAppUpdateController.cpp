// The store is asked only when the configured version is newer, so with the network off (or no
// server value) nothing is asked and no update is offered.
// Awaited waits and routines are named locals: g++ 12 destroys a temporary in a co_await operand
// twice when it owns heap memory.
#include "sdk/services/InAppUpdateController.h"

#include "platform/device/Application.h"
#include "sdk/services/AppVersion.h"
#include "sdk/services/FirebaseManager.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/NDebug.h"

namespace NimbrelFoundation::Util {

using Common::NDebug;

bool InAppUpdateController::IsNewerVersion(std::string_view installed, std::string_view latest) {
    const std::optional<AppVersion> have = AppVersion::Parse(installed);
    const std::optional<AppVersion> offered = AppVersion::Parse(latest);
    return have && offered && *have < *offered;
}

void InAppUpdateController::Awake() {
    StartCoroutine(CheckForUpdate());
}

engine::Routine InAppUpdateController::CheckForUpdate() {
    _loading = true;
    const engine::WaitUntil fetchEnded{[] {
        const Firebase::FirebaseManager& firebase = Firebase::FirebaseManager::Instance();
        return firebase.IsRemoteConfigFetched() || firebase.IsRemoteConfigFetchError();
    }};
    co_await fetchEnded;
    const std::string& installed = engine::Application::version();
    const std::optional<std::string> latest = Data::NBLData::LatestVersion();
    if (!latest || !AppVersion::Parse(*latest) || !AppVersion::Parse(installed)) {
        NDebug::LogWarning(
            NDebug::Format("The latest version \"{0}\" or the installed \"{1}\" is not a version; "
                           "no update is offered",
                           latest.value_or(""), installed));
    } else if (IsNewerVersion(installed, *latest)) {
        const auto request = engine::StoreUpdateService::RequestAppUpdateInfo();
        const engine::WaitUntil answered{[request] { return request.IsCompleted(); }};
        co_await answered;
        if (request.IsCompletedSuccessfully()) {
            _appUpdateInfoResult = request.Result();
            if (_appUpdateInfoResult->availability == engine::UpdateAvailability::UpdateAvailable)
                _isUpdateAvailable = true;
        }
    }
    _loading = false;
}

void InAppUpdateController::StartUpdate() {
    StartCoroutine(RunUpdate());
}

engine::Routine InAppUpdateController::RunUpdate() {
    const engine::WaitWhile checking{[this] { return _loading; }};
    co_await checking;
    if (_isUpdateAvailable) {
        engine::AppUpdateOptions options;
        options.type = engine::AppUpdateType::Immediate;
        options.allowAssetPackDeletion = false;
        const auto flow = engine::StoreUpdateService::StartUpdate(*_appUpdateInfoResult, options);
        const engine::WaitUntil ended{[flow] { return flow.IsCompleted(); }};
        co_await ended;
        // A finished immediate update restarts the app; coming back here means it did not happen.
        NDebug::LogError("There's an error while self update app");
        co_return;
    }
    _onAppNotUpdated.Invoke();
}

}  // namespace NimbrelFoundation::Util
