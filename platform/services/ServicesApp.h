// Stand-in for the start of the analytics platform (analytics, remote configuration, crash reports,
// messaging): the dependency check that must succeed before any of them is used, and the default
// app object that the first use creates.
#pragma once

#include <string_view>

#include "platform/services/ServiceTask.h"

namespace engine {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

std::string_view DependencyStatusName(DependencyStatus status);

class ServicesApp {
public:
    ServicesApp() = delete;

    // Main thread. Finishes after the configured start-up delay of app real time: Available when the
    // configuration says the services are available, UnavailableMissing otherwise.
    static ServiceTask<DependencyStatus> CheckAndFixDependenciesAsync();
    // Main thread. Creates the default app on first use.
    static void DefaultInstance();
    static bool IsCreated();

    static void ResetForTests();
};

}  // namespace engine
