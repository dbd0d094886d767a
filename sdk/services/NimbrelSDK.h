// The SDK layer's start-up component: applies the cached runtime data and, when the last download
// is more than an hour old, downloads it again; then takes the mediation controller and the
// main-thread dispatcher, records the first-open date and adds the HTTP helper. Its object lives
// for the whole run.
#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace NimbrelFoundation {

namespace Ads {
class AdsMediationController;
}
namespace Common {
class NBLMainThreadDispatcher;
}

class NimbrelSDK : public engine::Behaviour {
public:
    static constexpr float RUNTIME_DATA_TIMEOUT_SECONDS = 3.0f;
    static constexpr double RUNTIME_DATA_MAX_AGE_HOURS = 1.0;

    // The runtime-data step of this run is over; stays false in a run that used the cache alone.
    static bool IsRuntimeApiLoaded() { return _isRuntimeApiLoaded; }

    engine::Routine LoadDynamicData(std::function<void()> onComplete);
    void Init();

    void Awake() override;
    bool UsesFrameCallbacks() const override { return false; }

    static void ResetForTests() { _isRuntimeApiLoaded = false; }

private:
    static inline bool _isRuntimeApiLoaded = false;

    engine::Ref<Ads::AdsMediationController> _adsMediationController;
    engine::Ref<Common::NBLMainThreadDispatcher> _mainThreadDispatcher;
};

}  // namespace NimbrelFoundation
