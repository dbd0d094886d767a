// System or injected wall clock and time zone.
#include "platform/services/ServiceClock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace engine {

namespace {
std::mutex s_clockMutex;
ServiceClock::Source s_source;
ServiceClock::UtcOffsetSource s_offsetSource;

// The offset is the one in force at that instant, daylight saving included: a zone one hour ahead
// in winter gives 3600 then and 7200 in summer. An instant that cannot be converted counts as UTC.
std::int64_t SystemUtcOffsetSeconds(std::int64_t utcSeconds) {
    const std::time_t instant = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&instant, &local)) return 0;
    return local.tm_gmtoff;
}
}  // namespace

std::int64_t ServiceClock::NowMilliseconds() {
    {
        std::lock_guard lock(s_clockMutex);
        // The source runs under the lock, so it must not call back into ServiceClock.
        if (s_source) return s_source();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ServiceClock::SetSource(Source source) {
    std::lock_guard lock(s_clockMutex);
    s_source = std::move(source);
}

std::int64_t ServiceClock::UtcOffsetSeconds(std::int64_t utcSeconds) {
    {
        std::lock_guard lock(s_clockMutex);
        // Also called under the lock, with the same limit on what it may call.
        if (s_offsetSource) return s_offsetSource(utcSeconds);
    }
    return SystemUtcOffsetSeconds(utcSeconds);
}

void ServiceClock::SetUtcOffsetSource(UtcOffsetSource source) {
    std::lock_guard lock(s_clockMutex);
    s_offsetSource = std::move(source);
}

}  // namespace engine
