// The asynchronous result of a stand-in service call. The service finishes it from whatever thread
// it works on; callers continue either on that thread or, handed over through the services host,
// on the main thread, as the outside SDKs let their callers choose.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/ServicesHost.h"

namespace engine {

enum class TaskStatus { Running, Completed, Faulted, Canceled };

template <typename T = std::monostate>
class ServiceTask {
public:
    using Continuation = std::function<void(const ServiceTask&)>;

    ServiceTask() : _state(std::make_shared<State>()) {}

    TaskStatus Status() const {
        std::lock_guard lock(_state->mutex);
        return _state->status;
    }
    // True in every final state: completed, faulted or canceled.
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Completed; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The value of a completed task; the default value otherwise.
    T Result() const {
        std::lock_guard lock(_state->mutex);
        return _state->result;
    }
    // Why a faulted task failed.
    std::string Error() const {
        std::lock_guard lock(_state->mutex);
        return _state->error;
    }

    // Runs on the thread that finishes the task, or at once when it has finished already.
    void ContinueWith(Continuation continuation) const {
        {
            std::lock_guard lock(_state->mutex);
            if (_state->status == TaskStatus::Running) {
                _state->continuations.push_back(std::move(continuation));
                return;
            }
        }
        continuation(*this);
    }

    // Runs on the main thread in the services host's update after the task has finished.
    void ContinueWithOnMainThread(Continuation continuation) const {
        ContinueWith([continuation = std::move(continuation)](const ServiceTask& task) {
            ServicesHost::PostToMainThread([continuation, task] { continuation(task); });
        });
    }

    // The service's side. Only the first of these takes effect.
    void SetResult(T value) const {
        Finish(TaskStatus::Completed, [&](State& s) { s.result = std::move(value); });
    }
    void SetFaulted(std::string error) const {
        Finish(TaskStatus::Faulted, [&](State& s) { s.error = std::move(error); });
    }
    void SetCanceled() const {
        Finish(TaskStatus::Canceled, [](State&) {});
    }

private:
    struct State {
        std::mutex mutex;
        TaskStatus status = TaskStatus::Running;
        T result{};
        std::string error;
        std::vector<Continuation> continuations;
    };

    template <typename Fill>
    void Finish(TaskStatus status, Fill fill) const {
        std::vector<Continuation> continuations;
        {
            std::lock_guard lock(_state->mutex);
            if (_state->status != TaskStatus::Running) return;
            fill(*_state);
            _state->status = status;
            continuations.swap(_state->continuations);
        }
        for (const Continuation& continuation : continuations) continuation(*this);
    }

    std::shared_ptr<State> _state;
};

}  // namespace engine
