// Hands work from any thread to the main thread. Producers append under the queue lock; the
// dispatcher's per-frame update starts every queued entry, in the order enqueued, as a routine of
// its own persistent object. Entries enqueued while the queue is processed run in the same pass.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace NimbrelFoundation::Common {

class NBLMainThreadDispatcher : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "NBLMainThreadDispatcher";

    // The dispatcher, created on a new persistent object when none exists (or it was destroyed).
    // Creating it is a main-thread operation, so the first use must be on the main thread; the SDK
    // start-up makes that use. Null only when no engine runs.
    static NBLMainThreadDispatcher* Instance();

    // Any thread. The action runs on the main thread in the dispatcher's next update.
    void Enqueue(std::function<void()> act);
    // Any thread. The routine starts in the dispatcher's next update (its first step runs then) and
    // continues on later frames as a routine of the dispatcher.
    void Enqueue(engine::Routine action);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Routine RunOnce(std::function<void()> act);
    static constexpr std::size_t RESERVED_ENTRIES = 64;

    // Set and cleared on the main thread; read from any thread by Instance().
    static inline std::atomic<NBLMainThreadDispatcher*> s_instance{nullptr};

    // Re-entrant: an entry runs with the lock held, and may enqueue more work.
    std::recursive_mutex _lock;
    // Entries from _head on are queued; the list keeps its capacity once emptied, so enqueueing
    // allocates only past the most ever queued at once.
    std::vector<engine::Routine> _executionQueue;
    std::size_t _head = 0;
    // Lets the per-frame check skip the lock when nothing is queued.
    std::atomic<std::size_t> _count{0};
};

}  // namespace NimbrelFoundation::Common
