// The check takes the delay the configuration sets, so runs can play a slow or failing start.
#include "platform/services/ServicesApp.h"

#include <atomic>

#include "platform/engine/Log.h"
#include "platform/services/ServicesConfig.h"

namespace engine {

namespace {
// Turned true by DefaultInstance and back to false only by ResetForTests; the dependency check
// neither reads nor sets it.
std::atomic<bool> s_created{false};
}

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. The
    // switch has no default case, so a compiler can warn when a new enumerator has no name here.
    return "UnavailableOther";
}

ServiceTask<DependencyStatus> ServicesApp::CheckAndFixDependenciesAsync() {
    ServiceTask<DependencyStatus> task;
    const ServicesConfig config = ServicesConfig::Current();
    // The answer is settled before the delay starts, so a configuration set while the check is
    // pending does not change it.
    const DependencyStatus status =
        config.servicesAvailable ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    ServicesHost::After(config.analyticsReadyDelaySeconds, [task, status] { task.SetResult(status); });
    return task;
}

void ServicesApp::DefaultInstance() {
    // exchange returns the previous value, so only the call that turns false into true logs, even
    // if two race.
    if (!s_created.exchange(true)) Log::Info("Services: default app created");
}

bool ServicesApp::IsCreated() {
    return s_created.load();
}

void ServicesApp::ResetForTests() {
    s_created = false;
}

}  // namespace engine
