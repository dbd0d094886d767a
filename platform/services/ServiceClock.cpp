// System or injected wall clock for service records.
#include "platform/services/ServiceClock.h"

#include <chrono>
#include <mutex>

namespace engine {

namespace {
std::mutex s_clockMutex;
ServiceClock::Source s_source;
}  // namespace

std::int64_t ServiceClock::NowMilliseconds() {
    {
        std::lock_guard lock(s_clockMutex);
        if (s_source) return s_source();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ServiceClock::SetSource(Source source) {
    std::lock_guard lock(s_clockMutex);
    s_source = std::move(source);
}

}  // namespace engine
