// The count is atomic so the unlocked check in the update can never read a torn value; an entry
// appended just after the check waits for the next frame, as with any enqueue.
#include "sdk/services/NBLMainThreadDispatcher.h"

#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/services/NDebug.h"

namespace NimbrelFoundation::Common {

NBLMainThreadDispatcher* NBLMainThreadDispatcher::Instance() {
    if (NBLMainThreadDispatcher* existing = s_instance.load(std::memory_order_acquire)) return existing;
    if (!engine::Engine::Exists()) return nullptr;
    engine::GameObject* object = engine::Engine::Current().CreateGameObject(OBJECT_NAME);
    return object->AddComponent<NBLMainThreadDispatcher>();
}

void NBLMainThreadDispatcher::Enqueue(std::function<void()> act) {
    if (!act) return;
    std::lock_guard lock(_lock);
    _executionQueue.push_back({std::move(act), std::nullopt});
    _count.fetch_add(1, std::memory_order_release);
}

void NBLMainThreadDispatcher::Enqueue(engine::Routine action) {
    std::lock_guard lock(_lock);
    _executionQueue.push_back({nullptr, std::move(action)});
    _count.fetch_add(1, std::memory_order_release);
}

void NBLMainThreadDispatcher::Awake() {
    {
        std::lock_guard lock(_lock);
        _executionQueue.reserve(RESERVED_ENTRIES);
    }
    s_instance.store(this, std::memory_order_release);
    engine::DontDestroyOnLoad(gameObject());
}

// What the action's routine did: run on an active object only (a routine started on an inactive
// one is dropped), and a failure logged as a routine's, ending only this action.
void NBLMainThreadDispatcher::RunAction(const std::function<void()>& act) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    try {
        act();
    } catch (const std::exception& e) {
        engine::Log::Errorf("A routine stopped with an exception: {}", e.what());
    } catch (...) {
        engine::Log::Error("A routine stopped with an unknown exception");
    }
}

void NBLMainThreadDispatcher::Update() {
    while (_count.load(std::memory_order_acquire) > 0) {
        std::lock_guard lock(_lock);
        if (_head == _executionQueue.size()) return;
        Entry entry = std::move(_executionQueue[_head]);
        if (++_head == _executionQueue.size()) {
            _executionQueue.clear();
            _head = 0;
        }
        _count.fetch_sub(1, std::memory_order_release);
        if (!entry.routine) {
            RunAction(entry.act);
            continue;
        }
        // Nothing above the frame loop would catch an error, so it ends this frame's processing
        // here; the entries after it stay queued for the next frame.
        try {
            StartCoroutine(std::move(*entry.routine));
        } catch (const std::exception& e) {
            NDebug::LogError(std::string("A main-thread entry failed: ") + e.what());
            return;
        }
    }
}

void NBLMainThreadDispatcher::OnDestroy() {
    NBLMainThreadDispatcher* self = this;
    s_instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

}  // namespace NimbrelFoundation::Common
