// Delays and hand-overs live in statics, so work handed over before the host object exists (or
// between two engines in tests) is not lost.
#include "platform/services/ServicesHost.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/ServiceThread.h"

namespace engine {

namespace {

struct Delay {
    double due;
    std::uint64_t order;
    ServiceCallback work;
};

struct HandOver {
    // Negative: runs in the update that takes it over; else waits this long from then.
    double delay;
    ServiceCallback work;
};

// Room for the work that waits at once in a busy moment; past it the lists grow once and keep it.
constexpr std::size_t RESERVED = 64;

template <typename T>
std::vector<T> Reserved() {
    std::vector<T> list;
    list.reserve(RESERVED);
    return list;
}

// Never destroyed: other threads may still hand work over while the process exits.
std::mutex& s_mutex = *new std::mutex;
std::vector<HandOver>& s_handedOver = *new std::vector<HandOver>(Reserved<HandOver>());
// Set under s_mutex with each hand-over, so an update with nothing handed over takes no lock.
std::atomic<bool>& s_anyHandedOver = *new std::atomic<bool>(false);
// Main thread only. The work being run keeps its capacity, so a frame allocates nothing.
std::vector<HandOver> s_running = Reserved<HandOver>();
std::vector<Delay> s_delays = Reserved<Delay>();
// The delays being fired; kept, like s_running, so firing one allocates nothing.
std::vector<Delay> s_due = Reserved<Delay>();
std::uint64_t s_nextOrder = 0;
Ref<ServicesHost> s_host;

void RunGuarded(const ServiceCallback& work) {
    try {
        work();
    } catch (const std::exception& e) {
        Log::Errorf("A service callback failed: {}", e.what());
    } catch (...) {
        Log::Error("A service callback failed with an unknown error");
    }
}

}  // namespace

void ServicesHost::Ensure() {
    if (s_host || !Engine::Exists() || ServiceThread::IsServiceThread()) return;
    GameObject* object = Engine::Current().CreateGameObject(OBJECT_NAME);
    object->AddComponent<ServicesHost>();
}

void ServicesHost::PostToMainThread(ServiceCallback work) {
    std::lock_guard lock(s_mutex);
    s_handedOver.push_back({-1, std::move(work)});
    s_anyHandedOver.store(true, std::memory_order_release);
}

void ServicesHost::PostToMainThreadAfter(double realSeconds, ServiceCallback work) {
    std::lock_guard lock(s_mutex);
    s_handedOver.push_back({std::max(0.0, realSeconds), std::move(work)});
    s_anyHandedOver.store(true, std::memory_order_release);
}

void ServicesHost::After(double realSeconds, ServiceCallback work) {
    Ensure();
    s_delays.push_back(
        {Time::realtimeSinceStartupAsDouble() + std::max(0.0, realSeconds), s_nextOrder++, std::move(work)});
}

void ServicesHost::RunPending() {
    const double now = Time::realtimeSinceStartupAsDouble();
    if (std::any_of(s_delays.begin(), s_delays.end(), [now](const Delay& d) { return d.due <= now; })) {
        // Taken out while it runs: a delay's work may call RunPending again (a test pumping frames).
        std::vector<Delay> due = std::move(s_due);
        due.clear();
        for (auto it = s_delays.begin(); it != s_delays.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = s_delays.erase(it);
            } else {
                ++it;
            }
        }
        std::sort(due.begin(), due.end(), [](const Delay& a, const Delay& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (const Delay& delay : due) RunGuarded(delay.work);
        due.clear();
        s_due = std::move(due);
    }

    // Work handed over while this runs waits for the next update, so a callback that hands over
    // again cannot keep the frame from ending.
    if (!s_anyHandedOver.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(s_mutex);
        s_anyHandedOver.store(false, std::memory_order_relaxed);
        if (s_handedOver.empty()) return;
        s_running.swap(s_handedOver);
    }
    for (HandOver& item : s_running) {
        if (item.delay >= 0)
            After(item.delay, std::move(item.work));
        else
            RunGuarded(item.work);
    }
    s_running.clear();
}

void ServicesHost::ResetForTests() {
    ServiceThread::WaitIdle();
    s_delays.clear();
    s_running.clear();
    std::lock_guard lock(s_mutex);
    s_handedOver.clear();
}

void ServicesHost::Awake() {
    if (s_host && s_host.Get() != this) {
        Destroy(gameObject());
        return;
    }
    s_host = this;
    DontDestroyOnLoad(gameObject());
}

void ServicesHost::Update() {
    RunPending();
}

void ServicesHost::OnDestroy() {
    if (s_host.Get() == this) s_host.Reset();
}

}  // namespace engine
