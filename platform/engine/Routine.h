// Timed routines: C++20 coroutines owned by a behaviour. A routine suspends on one of the wait
// kinds below and the frame loop resumes it; it ends with its owner or its object's deactivation.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

namespace engine {

class Behaviour;

enum class RoutineWait { None, NextFrame, ScaledTime, RealTime, Until, While, FixedUpdate, Child };

// What every resume reads comes first, so that it shares a cache line with the control block.
struct RoutineState {
    std::coroutine_handle<> handle;
    long frame = 0;
    RoutineWait wait = RoutineWait::None;
    bool done = false;
    bool stopped = false;
    bool running = false;
    Ref<Behaviour> owner;
    std::shared_ptr<RoutineState> child;
    const void* ownerKey = nullptr;
    double until = 0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine starts it at once (same owner) and resumes the caller when it has ended.
    struct Awaiter {
        std::coroutine_handle<promise_type> child;
        std::shared_ptr<RoutineState> childState;
        bool await_ready();
        void await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume() {}
    };
    Awaiter operator co_await() &&;

    // Hands the coroutine to the scheduler; the Routine object is empty afterwards.
    std::coroutine_handle<promise_type> Release() {
        auto h = _handle;
        _handle = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    std::coroutine_handle<promise_type> _handle;
};

// What StartCoroutine returns, so one routine can be stopped on its own.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
    bool IsRunning() const {
        auto s = _state.lock();
        return s && !s->done && !s->stopped;
    }
    std::shared_ptr<RoutineState> State() const { return _state.lock(); }

private:
    std::weak_ptr<RoutineState> _state;
};

namespace detail {
void SuspendOn(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait, double value,
               std::function<bool()> predicate);
}

// The commonest wait of all, once per frame per routine: suspended here without a call.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        RoutineState& s = *h.promise().state;
        s.wait = RoutineWait::NextFrame;
        s.frame = Time::frameCount();
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendOn(h, RoutineWait::ScaledTime, seconds, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendOn(h, RoutineWait::RealTime, seconds, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendOn(h, RoutineWait::Until, 0, predicate);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendOn(h, RoutineWait::While, 0, predicate);
    }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SuspendOn(h, RoutineWait::FixedUpdate, 0, nullptr);
    }
    void await_resume() const noexcept {}
};

// Runs and resumes routines; owned by the engine.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    std::shared_ptr<RoutineState> Start(Behaviour* owner, std::coroutine_handle<Routine::promise_type> h);
    void ResumeFrame();
    void ResumeFixed();
    void StopAll(const void* ownerKey);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void Clear();
    size_t Count() const { return _routines.size(); }

private:
    bool Ready(RoutineState& s) const;
    void Step(RoutineState& s);
    void Collect();
    std::vector<std::shared_ptr<RoutineState>> _routines;
    // Set when a routine ended or was stopped, so the frames in between skip the sweep.
    bool _collect = false;
};

}  // namespace engine
