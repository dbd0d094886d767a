// One detached worker per thread; the worker's state is shared with it, so destroying the handle
// never pulls memory from under a job that is still running.
#include "platform/services/CallbackThread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/engine/Log.h"

namespace engine {

struct CallbackThread::Worker {
    std::string name;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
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
            self->wake.wait(lock, [&] { return !self->jobs.empty() || self->stopping; });
            if (self->jobs.empty()) {
                self->idle.notify_all();
                return;
            }
            std::function<void()> job = std::move(self->jobs.front());
            self->jobs.pop_front();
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
            if (self->jobs.empty()) self->idle.notify_all();
        }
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

void CallbackThread::Post(std::function<void()> job) {
    {
        std::lock_guard lock(_worker->mutex);
        _worker->jobs.push_back(std::move(job));
    }
    _worker->wake.notify_all();
}

void CallbackThread::WaitIdle() {
    std::unique_lock lock(_worker->mutex);
    _worker->idle.wait(lock, [this] { return _worker->started && _worker->jobs.empty() && !_worker->running; });
}

bool CallbackThread::IsCurrent() const {
    std::lock_guard lock(_worker->mutex);
    return std::this_thread::get_id() == _worker->id;
}

const std::string& CallbackThread::Name() const {
    return _worker->name;
}

}  // namespace engine
