// The count is atomic so the unlocked check in the update can never read a torn value; an entry
// appended just after the check waits for the next frame, as with any enqueue.
#include "sdk/services/NBLMainThreadDispatcher.h"

#include <exception>

#include "platform/engine/Engine.h"
#include "sdk/services/NDebug.h"

namespace NimbrelFoundation::Common {

NBLMainThreadDispatcher* NBLMainThreadDispatcher::Instance() {
    if (NBLMainThreadDispatcher* existing = s_instance.load(std::memory_order_acquire)) return existing;
    if (!engine::Engine::Exists()) return nullptr;
    engine::GameObject* object = engine::Engine::Current().CreateGameObject(OBJECT_NAME);
    return object->AddComponent<NBLMainThreadDispatcher>();
}

engine::Routine NBLMainThreadDispatcher::RunOnce(Action act) {
    act();
    co_await engine::NextFrame{};
}

void NBLMainThreadDispatcher::Enqueue(Action act) {
    if (!act) return;
    std::lock_guard lock(_lock);
    _executionQueue.push_back({std::nullopt, std::move(act)});
    _count.fetch_add(1, std::memory_order_release);
}

void NBLMainThreadDispatcher::Enqueue(engine::Routine action) {
    std::lock_guard lock(_lock);
    _executionQueue.push_back({std::move(action), nullptr});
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
        // Nothing above the frame loop would catch an error, so it ends this frame's processing
        // here; the entries after it stay queued for the next frame.
        try {
            // An action's routine is made here, on the main thread, whose memory for routines it
            // gives back when it ends.
            StartCoroutine(entry.action ? RunOnce(std::move(entry.action)) : std::move(*entry.routine));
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
