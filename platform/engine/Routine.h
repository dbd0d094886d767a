// Timed routines: C++20 coroutines owned by a behaviour. A routine suspends on one of the wait
// kinds below and the frame loop resumes it; it ends with its owner or its object's deactivation.
#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/ObjectMemory.h"
#include "platform/engine/Time.h"

namespace engine {

class Behaviour;

// None: not stepped yet. NextFrame: the frame's next pass of the routines (waited on inside a
// pass, which sees each routine once). FrameAfter: the pass of a frame after `frame` (a wait for
// the next frame begun outside a pass: at the start, in a fixed step). Stopped: stopped, with its
// step returned; never resumed.
enum class RoutineWait : unsigned char {
    None,
    NextFrame,
    FrameAfter,
    ScaledTime,
    RealTime,
    Until,
    While,
    FixedUpdate,
    Child,
    Stopped
};

struct RoutineStatus;

class Routine {
public:
    struct promise_type {
        // What every resume reads, kept small so the coroutine's frame, with its resume address
        // and suspension point, fits a cache line (each frame starts on one): a resume touches the
        // frame and nothing else.
        // The frame the wait began in, for the waits that are not the pass's next.
        long frame = 0;
        RoutineWait wait = RoutineWait::None;
        bool stopped = false;
        bool running = false;
        // The rest, read only by the waits that need it and by stopping.
        RoutineStatus* status = nullptr;

        // Frames come and go with shots and effects, and a pass reads them one after another:
        // they are kept together, apart from the objects made beside them (ObjectMemory).
        static void* operator new(std::size_t size) { return ObjectMemory::AllocateFrame(size); }
        static void operator delete(void* p, std::size_t size) noexcept { ObjectMemory::FreeFrame(p, size); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine starts it at once (same owner) and resumes the caller when it has ended.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() &&;

    // Hands the coroutine to the scheduler; the Routine object is empty afterwards.
    Handle Release() {
        auto h = _handle;
        _handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// What outlives a routine's frame, for the handles given out (whether it has ended, and while it
// has not, its coroutine), and what the rarer waits and stopping read. Shared by the scheduler,
// while the routine lives, and by the handles; only the main thread touches it.
struct RoutineStatus {
    int refs = 0;
    bool ended = false;
    Routine::Handle handle;
    // Cleared when the owner's routines are stopped (its deactivation or destruction), which is
    // what keeps the pass from having to ask whether the owner still lives.
    Behaviour* owner = nullptr;
    double until = 0;
    std::function<bool()> predicate;
    // The routine this one waits on, and the one waiting on it.
    Routine::Handle child, parent;
};

// What StartCoroutine returns, so one routine can be stopped on its own.
class RoutineHandle {
public:
    RoutineHandle() = default;
    static RoutineHandle New();
    RoutineHandle(const RoutineHandle& o) noexcept : _status(o._status) {
        if (_status) ++_status->refs;
    }
    RoutineHandle(RoutineHandle&& o) noexcept : _status(o._status) { o._status = nullptr; }
    RoutineHandle& operator=(RoutineHandle o) noexcept {
        std::swap(_status, o._status);
        return *this;
    }
    ~RoutineHandle() { Release(); }

    bool IsRunning() const { return _status && !_status->ended; }
    RoutineStatus* Status() const { return _status; }

private:
    friend class RoutineScheduler;
    void Release() noexcept {
        Unref(_status);
        _status = nullptr;
    }
    static void Unref(RoutineStatus* s) noexcept;
    RoutineStatus* _status = nullptr;
};

namespace detail {
void SuspendOn(Routine::Handle h, RoutineWait wait, double value, std::function<bool()> predicate);
}

// The commonest wait of all, once per frame per routine. It is what a step waits for unless it
// names another wait (the scheduler sets it before each step), so suspending here writes nothing.
struct NextFrame : std::suspend_always {};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, RoutineWait::ScaledTime, seconds, nullptr); }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, RoutineWait::RealTime, seconds, nullptr); }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, RoutineWait::Until, 0, predicate); }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, RoutineWait::While, 0, predicate); }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, RoutineWait::FixedUpdate, 0, nullptr); }
    void await_resume() const noexcept {}
};

// Runs and resumes routines; owned by the engine. A scheduler of one's own (benchmarks) must end
// before the owners of its routines do: only the engine's scheduler hears of an owner's end.
class RoutineScheduler {
public:
    // Room for the routines a level runs at once: one started while its hazards run (an ad
    // network's report handed to the main thread) does not grow the list.
    RoutineScheduler() { _routines.reserve(64); }
    ~RoutineScheduler();
    // Runs the first step at once. A routine without an owner runs that step and no other.
    RoutineHandle Start(Behaviour* owner, Routine::Handle h);
    void ResumeFrame();
    void ResumeFixed();
    void StopAll(Behaviour* owner);
    void Stop(const RoutineHandle& routine);
    void Clear();
    // Routines that have not ended.
    size_t Count() const;

private:
    static bool Ready(const Routine::promise_type& p);
    // One routine of the frame's pass.
    [[gnu::always_inline]] inline void Visit(size_t i);
    // inPass: run by the frame's pass, so a wait for the next frame is a wait for its next pass.
    void Step(Routine::Handle h, size_t index, bool inPass);
    // After a step that ended its routine or saw it stopped.
    void AfterStep(Routine::Handle h, size_t index);
    void MarkStopped(Routine::Handle h);
    void Finish(Routine::Handle h, size_t index);
    static void Unlink(RoutineStatus& s);
    // Ends the frame and the list's share of its status.
    static void Destroy(Routine::Handle h);
    void Collect();
    // Places are emptied, never removed, while a pass or a step runs (a routine ends, the list is
    // cleared), so the indices they hold stay valid; the sweep after the pass closes the gaps.
    std::vector<Routine::Handle> _routines;
    // Set when a routine ended or was stopped, so the frames in between skip the sweep.
    bool _collect = false;
};

}  // namespace engine
