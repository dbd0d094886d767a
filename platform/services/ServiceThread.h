// The worker thread of the service stand-ins: the outside SDKs finish some of their work, and call
// back, on threads of their own, and the stand-ins do the same here. Jobs run one at a time in the
// order posted.
#pragma once

#include <functional>

namespace engine {

class ServiceThread {
public:
    ServiceThread() = delete;

    // Any thread. The thread is started on first use and lives for the process.
    static void Post(std::function<void()> job);
    // Blocks until the thread has started and every job posted so far (and every job those post) has
    // run. Not from the service thread itself. Tests use it to reach a settled state.
    static void WaitIdle();
    static bool IsServiceThread();
};

}  // namespace engine
