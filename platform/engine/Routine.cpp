#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>
#include <memory>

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

Routine::Awaiter Routine::operator co_await() && { return Awaiter{Release()}; }

void Routine::Awaiter::await_suspend(Handle parent) {
    promise_type& p = parent.promise();
    const RoutineHandle started = Engine::Current().Routines().Start(p.status->owner, child);
    RoutineStatus* status = started.Status();
    if (status->ended) {
        // The child ended in its first step: the caller goes on at the next resume point.
        detail::SuspendOn(parent, RoutineWait::NextFrame, 0, nullptr);
        return;
    }
    status->parent = parent;
    p.status->child = child;
    p.wait = RoutineWait::Child;
    // A child that ends in a fixed step lets its caller go on in the same frame.
    p.frame = Time::frameCount() - 1;
}

namespace detail {
void SuspendOn(Routine::Handle h, RoutineWait wait, double value, std::function<bool()> predicate) {
    auto& p = h.promise();
    p.wait = wait;
    p.frame = Time::frameCount();
    RoutineStatus& s = *p.status;
    s.predicate = std::move(predicate);
    if (wait == RoutineWait::ScaledTime) s.until = Time::timeAsDouble() + value;
    if (wait == RoutineWait::RealTime) s.until = Time::realtimeSinceStartupAsDouble() + value;
}
}  // namespace detail

RoutineHandle RoutineHandle::New() {
    RoutineHandle handle;
    handle._status = new (ObjectMemory::Allocate(sizeof(RoutineStatus))) RoutineStatus();
    handle._status->refs = 1;
    return handle;
}

void RoutineHandle::Unref(RoutineStatus* s) noexcept {
    if (s && --s->refs == 0) {
        std::destroy_at(s);
        ObjectMemory::Free(s, sizeof(RoutineStatus));
    }
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine::Handle h) {
    RoutineHandle handle = RoutineHandle::New();
    RoutineStatus& s = *handle.Status();
    ++s.refs;  // the list's share, given back in Destroy
    s.handle = h;
    s.owner = owner;
    h.promise().status = &s;
    if (owner) ++owner->_routineCount;
    _routines.push_back(h);
    Step(h, _routines.size() - 1, false);
    if (!owner && !s.ended) MarkStopped(h);
    return handle;
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) {
    if (Time::frameCount() <= p.frame) return false;
    const RoutineStatus& s = *p.status;
    switch (p.wait) {
        case RoutineWait::None:
        case RoutineWait::NextFrame:
        case RoutineWait::FrameAfter: return true;
        case RoutineWait::ScaledTime: return Time::timeAsDouble() >= s.until;
        case RoutineWait::RealTime: return Time::realtimeSinceStartupAsDouble() >= s.until;
        case RoutineWait::Until: return !s.predicate || s.predicate();
        case RoutineWait::While: return !s.predicate || !s.predicate();
        case RoutineWait::FixedUpdate:
        case RoutineWait::Stopped: return false;
        case RoutineWait::Child: return !s.child;
    }
    return false;
}

void RoutineScheduler::Step(Routine::Handle h, size_t index, bool inPass) {
    auto& p = h.promise();
    p.running = true;
    // A predicate is only read while its wait lasts; what it captured goes with it.
    if (p.wait == RoutineWait::Until || p.wait == RoutineWait::While) p.status->predicate = nullptr;
    p.wait = RoutineWait::NextFrame;
    p.frame = Time::frameCount();
    h.resume();
    p.running = false;
    if (h.done() || p.stopped)
        AfterStep(h, index);
    else if (!inPass && p.wait == RoutineWait::NextFrame)
        p.wait = RoutineWait::FrameAfter;  // the frame's pass may be still to come
}

void RoutineScheduler::AfterStep(Routine::Handle h, size_t index) {
    if (h.done())
        Finish(h, index);
    else
        h.promise().wait = RoutineWait::Stopped;
}

// A caller waiting on this routine goes on; a routine it waits on is left without a caller.
void RoutineScheduler::Unlink(RoutineStatus& s) {
    if (s.parent) s.parent.promise().status->child = {};
    if (s.child) s.child.promise().status->parent = {};
    s.parent = {};
    s.child = {};
}

void RoutineScheduler::MarkStopped(Routine::Handle h) {
    auto& p = h.promise();
    if (p.stopped) return;
    p.stopped = true;
    // A routine stopped inside its own step is marked when the step returns (its last wait would
    // overwrite the mark).
    if (!p.running) p.wait = RoutineWait::Stopped;
    RoutineStatus& s = *p.status;
    s.ended = true;
    if (s.owner) {
        --s.owner->_routineCount;
        s.owner = nullptr;
    }
    Unlink(s);
    _collect = true;
}

void RoutineScheduler::Finish(Routine::Handle h, size_t index) {
    MarkStopped(h);
    Destroy(h);
    _routines[index] = {};
}

void RoutineScheduler::Destroy(Routine::Handle h) {
    RoutineStatus* s = h.promise().status;
    h.destroy();
    s->handle = {};
    RoutineHandle::Unref(s);
}

// The passes read each routine through the list by index: routines started during a pass join the
// list behind it and wait for the next one, and one that ends leaves a gap until the sweep.
void RoutineScheduler::Visit(size_t i) {
    const Routine::Handle h = _routines[i];
    if (!h) return;
    auto& p = h.promise();
    if (p.wait == RoutineWait::NextFrame) [[likely]] {
        // Most routines wait for the next pass, and one that waits so is not stopped (stopping
        // changes its wait) and not on the stack (the pass sees it once): this is their whole step,
        // and waiting for the next pass again leaves the wait as it is. Stopped in its step, it
        // is swept after the pass.
        p.running = true;
        h.resume();
        p.running = false;
        if (h.done()) [[unlikely]]
            AfterStep(h, i);
    } else if (!p.stopped && !p.running && Ready(p)) {
        Step(h, i, true);
    }
}

void RoutineScheduler::ResumeFrame() {
    // The frames of routines started together lie side by side in the order they started
    // (ObjectMemory), so the pass reads memory in order and the hardware fetches ahead of it; asking
    // for the frames ahead in code only added work to every resume. The list only grows while the
    // pass runs (routines started in it wait for the next).
    const size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) Visit(i);
    if (_collect) Collect();
}

void RoutineScheduler::ResumeFixed() {
    const size_t n = _routines.size();
    for (size_t i = 0; i < n && i < _routines.size(); ++i) {
        const Routine::Handle h = _routines[i];
        if (!h) continue;
        const auto& p = h.promise();
        if (p.running || p.wait != RoutineWait::FixedUpdate) continue;
        Step(h, i, false);
    }
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    if (!owner || owner->_routineCount == 0) return;
    for (const Routine::Handle h : _routines) {
        if (h && h.promise().status->owner == owner) MarkStopped(h);
        if (owner->_routineCount == 0) break;
    }
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
    const RoutineStatus* status = routine.Status();
    if (!status || status->ended) return;
    for (Routine::Handle h = status->handle; h;) {
        const Routine::Handle next = h.promise().status->child;
        MarkStopped(h);
        h = next;
    }
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(_routines.begin(), _routines.end(), [](Routine::Handle h) { return h && !h.promise().stopped; }));
}

void RoutineScheduler::Collect() {
    _collect = false;
    std::erase_if(_routines, [this](Routine::Handle h) {
        if (!h) return true;
        auto& p = h.promise();
        if (!p.stopped) return false;
        if (p.running) {
            // Stopped while its step runs: swept on the next pass.
            _collect = true;
            return false;
        }
        Destroy(h);
        return true;
    });
}

// Emptied in place: a pass or a step may be under way, and the pass reads the list by index up to
// where it began. Routines whose steps are on the stack stay until their steps have returned.
void RoutineScheduler::Clear() {
    bool stepping = false;
    for (size_t i = 0; i < _routines.size(); ++i) {
        const Routine::Handle h = _routines[i];
        if (!h) continue;
        MarkStopped(h);
        if (h.promise().running) {
            stepping = true;
        } else {
            _routines[i] = {};
            Destroy(h);
        }
    }
    if (!stepping) std::erase(_routines, Routine::Handle{});
}

}  // namespace engine
