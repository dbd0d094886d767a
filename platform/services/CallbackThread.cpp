// One detached worker per thread; the worker's state is shared with it, so destroying the handle
// never pulls memory from under a job that is still running. The jobs wait in a ring that keeps
// its slots: a network answering while a level runs posts without touching the heap.
#include "platform/services/CallbackThread.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {

namespace {

// Enough for every answer a network has in flight; a burst beyond it grows the ring once.
constexpr std::size_t INITIAL_SLOTS = 64;

}  // namespace

struct CallbackThread::Worker {
    std::string name;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // Jobs from `head` on, `count` of them, wrapping around.
    std::vector<ServiceCallback> ring = std::vector<ServiceCallback>(INITIAL_SLOTS);
    std::size_t head = 0;
    std::size_t count = 0;
    bool running = false;
    bool started = false;
    bool stopping = false;
    std::thread::id id;

    static void Run(const std::shared_ptr<Worker>& self) {
        std::unique_lock lock(self->mutex);
        // Idle means started too: a thread still starting up is still allocating, and a process
        // forked then would inherit the allocator's lock held.
        self->started = true;
        self->idle.notify_all();
        for (;;) {
            self->wake.wait(lock, [&] { return self->count > 0 || self->stopping; });
            if (self->count == 0) {
                self->idle.notify_all();
                return;
            }
            ServiceCallback job = self->Pop();
            self->running = true;
            lock.unlock();
            try {
                job();
            } catch (const std::exception& e) {
                Log::Errorf("A callback of {} failed: {}", self->name, e.what());
            } catch (...) {
                Log::Errorf("A callback of {} failed with an unknown error", self->name);
            }
            job = nullptr;
            lock.lock();
            self->running = false;
            if (self->count == 0) self->idle.notify_all();
        }
    }

    // Under the lock.
    void Push(ServiceCallback job) {
        if (count == ring.size()) {
            std::vector<ServiceCallback> grown(ring.size() * 2);
            for (std::size_t i = 0; i < count; ++i) grown[i] = std::move(ring[(head + i) % ring.size()]);
            ring = std::move(grown);
            head = 0;
        }
        ring[(head + count) % ring.size()] = std::move(job);
        ++count;
    }
    ServiceCallback Pop() {
        ServiceCallback job = std::move(ring[head]);
        head = (head + 1) % ring.size();
        --count;
        return job;
    }
};

CallbackThread::CallbackThread(std::string name) : _worker(std::make_shared<Worker>()) {
    _worker->name = std::move(name);
    std::thread thread([worker = _worker] { Worker::Run(worker); });
    {
        std::lock_guard lock(_worker->mutex);
        _worker->id = thread.get_id();
    }
    thread.detach();
}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard lock(_worker->mutex);
        _worker->stopping = true;
    }
    _worker->wake.notify_all();
}

void CallbackThread::Post(ServiceCallback job) {
    {
        std::lock_guard lock(_worker->mutex);
        _worker->Push(std::move(job));
    }
    _worker->wake.notify_all();
}

void CallbackThread::WaitIdle() {
    std::unique_lock lock(_worker->mutex);
    _worker->idle.wait(lock, [this] { return _worker->started && _worker->count == 0 && !_worker->running; });
}

bool CallbackThread::IsCurrent() const {
    std::lock_guard lock(_worker->mutex);
    return std::this_thread::get_id() == _worker->id;
}

const std::string& CallbackThread::Name() const {
    return _worker->name;
}

}  // namespace engine
