// The stand-in SDKs' presence in the engine: a persistent object whose per-frame update delivers
// what the services hand back to the main thread (task continuations, callbacks) and fires their
// delays, measured in the app's real time so headless runs and tests stay deterministic.
#pragma once

#include "platform/engine/Component.h"
#include "platform/services/ServiceCallback.h"

namespace engine {

class ServicesHost : public Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "ServicesHost";

    // Main thread: creates the host object when an engine runs and none exists. The services call
    // it from their main-thread entry points, so it exists before anything is handed back.
    static void Ensure();
    // Any thread: `work` runs on the main thread in the host's next update.
    static void PostToMainThread(ServiceCallback work);
    // Main thread: `work` runs on the main thread once `realSeconds` of the app's real time have
    // passed (0: in the next update). Delays fire in the order of their end, then of their start.
    static void After(double realSeconds, ServiceCallback work);
    // Any thread: `work` is handed over as by PostToMainThread; once the host's update has taken it
    // over it waits `realSeconds` as by After.
    static void PostToMainThreadAfter(double realSeconds, ServiceCallback work);
    // Main thread: fires the delays that are due, then runs the work handed over so far. The host's
    // update calls it.
    static void RunPending();
    // Waits for the service thread to settle, then drops every pending delay and hand-over.
    static void ResetForTests();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace engine
