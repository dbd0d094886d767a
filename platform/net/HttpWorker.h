// The one thread that runs every HTTP transfer, multiplexed on a single curl multi handle, so many
// slow requests neither block each other nor cost a thread each.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class HttpTransfer;

class HttpWorker {
public:
    // Created on first use. Requests hold a reference, so the worker outlives every request even
    // during static destruction.
    static std::shared_ptr<HttpWorker> Shared();

    HttpWorker();
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Enqueue(std::shared_ptr<HttpTransfer> transfer);
    // Makes the worker look at its transfers now, e.g. to drop a cancelled one.
    void Wake();

private:
    void Run();

    CURLM* _multi = nullptr;
    std::mutex _mutex;
    std::vector<std::shared_ptr<HttpTransfer>> _incoming;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

}  // namespace engine
