// Hands work from any thread to the main thread. Producers append under the queue lock; the
// dispatcher's per-frame update starts every queued entry, in the order enqueued, as a routine of
// its own persistent object. Entries enqueued while the queue is processed run in the same pass.
// An action waits inline in the queue and becomes its routine on the main thread, so an ad
// network's report handed over while a level runs allocates nothing on either thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/InlineFunction.h"
#include "platform/engine/Routine.h"

namespace NimbrelFoundation::Common {

class NBLMainThreadDispatcher : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "NBLMainThreadDispatcher";
    // A handler and the few values it carries; wrap a larger one in a std::function.
    using Action = engine::InlineFunction<void(), 96>;

    // The dispatcher, created on a new persistent object when none exists (or it was destroyed).
    // Creating it is a main-thread operation, so the first use must be on the main thread; the SDK
    // start-up makes that use. Null only when no engine runs.
    static NBLMainThreadDispatcher* Instance();

    // Any thread. The action runs on the main thread in the dispatcher's next update.
    void Enqueue(Action act);
    // Any thread. The routine starts in the dispatcher's next update (its first step runs then) and
    // continues on later frames as a routine of the dispatcher.
    void Enqueue(engine::Routine action);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One of the two is set.
    struct Entry {
        std::optional<engine::Routine> routine;
        Action action;
    };

    static engine::Routine RunOnce(Action act);
    static constexpr std::size_t RESERVED_ENTRIES = 64;

    // Set and cleared on the main thread; read from any thread by Instance().
    static inline std::atomic<NBLMainThreadDispatcher*> s_instance{nullptr};

    // Re-entrant: an entry runs with the lock held, and may enqueue more work.
    std::recursive_mutex _lock;
    // Entries from _head on are queued; the list keeps its capacity once emptied, so enqueueing
    // allocates only past the most ever queued at once.
    std::vector<Entry> _executionQueue;
    std::size_t _head = 0;
    // Lets the per-frame check skip the lock when nothing is queued.
    std::atomic<std::size_t> _count{0};
};

}  // namespace NimbrelFoundation::Common
