// One long-lived worker with a job queue. It is never destroyed: callbacks may still be posted while
// the process exits.
#include "platform/services/ServiceThread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/engine/Log.h"

namespace engine {

namespace {

class Worker {
public:
    Worker() : _thread([this] { Run(); }) {
        _id = _thread.get_id();
        _thread.detach();
    }

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
        }
        _wake.notify_all();
    }

    void WaitIdle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _started && _jobs.empty() && !_running; });
    }

    bool IsWorker() const { return std::this_thread::get_id() == _id; }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        // Idle means started too: a thread still starting up is still allocating, and a process
        // forked then would inherit the allocator's lock held.
        _started = true;
        _idle.notify_all();
        for (;;) {
            _wake.wait(lock, [this] { return !_jobs.empty(); });
            std::function<void()> job = std::move(_jobs.front());
            _jobs.pop_front();
            _running = true;
            lock.unlock();
            try {
                job();
            } catch (const std::exception& e) {
                Log::Errorf("A service job failed: {}", e.what());
            } catch (...) {
                Log::Error("A service job failed with an unknown error");
            }
            lock.lock();
            _running = false;
            if (_jobs.empty()) _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    bool _running = false;
    bool _started = false;
    std::thread::id _id;
    std::thread _thread;
};

Worker& TheWorker() {
    static auto* worker = new Worker();
    return *worker;
}

}  // namespace

void ServiceThread::Post(std::function<void()> job) {
    TheWorker().Post(std::move(job));
}

void ServiceThread::WaitIdle() {
    TheWorker().WaitIdle();
}

bool ServiceThread::IsServiceThread() {
    return TheWorker().IsWorker();
}

}  // namespace engine
