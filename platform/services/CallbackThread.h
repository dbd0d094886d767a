// A thread of one outside SDK's own, on which it delivers its callbacks in the order they were
// posted. Each stand-in network has one, as the real networks do; it lives for the process, so
// callbacks may still be posted while it exits.
#pragma once

#include <memory>
#include <string>

#include "platform/services/ServiceCallback.h"

namespace engine {

class CallbackThread {
public:
    // The thread starts at once; `name` only identifies it in logs.
    explicit CallbackThread(std::string name);
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    // Any thread. Allocates nothing unless more jobs wait at once than ever before.
    void Post(ServiceCallback job);
    // Blocks until the thread has started and every job posted so far, and every job those post, has
    // run. Not from this thread.
    void WaitIdle();
    bool IsCurrent() const;
    const std::string& Name() const;

private:
    struct Worker;
    // Shared with the thread, which is detached: it outlives this object if need be.
    std::shared_ptr<Worker> _worker;
};

}  // namespace engine
