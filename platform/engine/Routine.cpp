#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Errorf("A routine stopped with an exception: {}", e.what());
    } catch (...) {
        Log::Error("A routine stopped with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_handle) _handle.destroy();
        _handle = o._handle;
        o._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

Routine::Awaiter Routine::operator co_await() && {
    auto h = Release();
    return Awaiter{h, h ? h.promise().state : nullptr};
}

bool Routine::Awaiter::await_ready() { return !child; }

void Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    auto& ps = *parent.promise().state;
    Behaviour* owner = ps.owner.Get();
    Engine::Current().Routines().Start(owner, child);
    if (childState->done) {
        // The child finished in its first step: the caller goes on at the next resume point.
        detail::SuspendOn(parent, RoutineWait::NextFrame, 0, nullptr);
        return;
    }
    ps.wait = RoutineWait::Child;
    ps.child = childState;
    ps.frame = Time::frameCount() - 1;
}

namespace detail {
void SuspendOn(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait, double value,
               std::function<bool()> predicate) {
    auto& s = *h.promise().state;
    s.wait = wait;
    s.frame = Time::frameCount();
    s.predicate = std::move(predicate);
    if (wait == RoutineWait::ScaledTime) s.until = Time::timeAsDouble() + value;
    if (wait == RoutineWait::RealTime) s.until = Time::realtimeSinceStartupAsDouble() + value;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { Clear(); }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Behaviour* owner,
                                                      std::coroutine_handle<Routine::promise_type> h) {
    auto state = h.promise().state;
    state->handle = h;
    state->owner = owner;
    state->ownerKey = owner;
    _routines.push_back(state);
    Step(*state);
    return state;
}

bool RoutineScheduler::Ready(RoutineState& s) const {
    if (Time::frameCount() <= s.frame) return false;
    switch (s.wait) {
        case RoutineWait::None:
        case RoutineWait::NextFrame: return true;
        case RoutineWait::ScaledTime: return Time::timeAsDouble() >= s.until;
        case RoutineWait::RealTime: return Time::realtimeSinceStartupAsDouble() >= s.until;
        case RoutineWait::Until: return !s.predicate || s.predicate();
        case RoutineWait::While: return !s.predicate || !s.predicate();
        case RoutineWait::FixedUpdate: return false;
        case RoutineWait::Child: return !s.child || s.child->done || s.child->stopped;
    }
    return false;
}

void RoutineScheduler::Step(RoutineState& s) {
    s.running = true;
    // A predicate is only read while its wait lasts; what it captured goes with it.
    if (s.wait == RoutineWait::Until || s.wait == RoutineWait::While) s.predicate = nullptr;
    s.wait = RoutineWait::None;
    s.child.reset();
    s.handle.resume();
    s.running = false;
    if (s.handle.done()) {
        s.done = true;
        s.handle.destroy();
        s.handle = {};
        _collect = true;
    }
}

// The passes hold a plain pointer to each state: the list keeps it alive until Collect, which runs
// after the pass, and Clear keeps a state whose step is running (copying the shared pointer per
// resume would cost two atomic operations, more than the resume itself). Routines started during
// a pass join the list behind it and wait for the next one.
void RoutineScheduler::ResumeFrame() {
    const size_t n = _routines.size();
    for (size_t i = 0; i < n && i < _routines.size(); ++i) {
        RoutineState* s = _routines[i].get();
        if (s->done || s->stopped || s->running) continue;
        if (!s->owner) {
            s->stopped = true;
            _collect = true;
            continue;
        }
        // Most routines wait for the next frame; their test needs no call.
        const bool ready = s->wait == RoutineWait::NextFrame ? Time::frameCount() > s->frame : Ready(*s);
        if (ready) Step(*s);
    }
    if (_collect) Collect();
}

void RoutineScheduler::ResumeFixed() {
    const size_t n = _routines.size();
    for (size_t i = 0; i < n && i < _routines.size(); ++i) {
        RoutineState* s = _routines[i].get();
        if (s->done || s->stopped || s->running || s->wait != RoutineWait::FixedUpdate) continue;
        if (!s->owner) {
            s->stopped = true;
            _collect = true;
            continue;
        }
        Step(*s);
    }
}

void RoutineScheduler::StopAll(const void* ownerKey) {
    for (auto& s : _routines)
        if (s->ownerKey == ownerKey && !s->stopped) {
            s->stopped = true;
            _collect = true;
        }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    for (auto s = state; s; s = s->child) s->stopped = true;
    _collect = true;
}

void RoutineScheduler::Collect() {
    _collect = false;
    std::erase_if(_routines, [this](const std::shared_ptr<RoutineState>& s) {
        if (s->running) {
            // Ended or stopped while its step runs: swept on the next pass.
            if (s->done || s->stopped) _collect = true;
            return false;
        }
        if (s->done) return true;
        if (!s->stopped) return false;
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
        return true;
    });
}

void RoutineScheduler::Clear() {
    auto routines = std::move(_routines);
    _routines.clear();
    for (auto& s : routines) {
        s->stopped = true;
        if (s->running) {
            // Its step is still on the stack: the state stays until the step has returned.
            _routines.push_back(std::move(s));
            _collect = true;
        } else if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    }
}

}  // namespace engine
