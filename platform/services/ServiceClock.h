// The wall clock and time zone the services read: the stand-ins stamp their records with it and the
// SDK takes "now" and the device's UTC offset from it. Both are replaceable so tests get fixed
// times and can move the device to another time zone.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class ServiceClock {
public:
    using Source = std::function<std::int64_t()>;
    // The device's offset from UTC, in seconds, at the instant given in seconds since 1970 UTC.
    using UtcOffsetSource = std::function<std::int64_t(std::int64_t utcSeconds)>;

    ServiceClock() = delete;

    // Milliseconds since 1970-01-01 UTC.
    static std::int64_t NowMilliseconds();
    // An empty source goes back to the system clock. Safe to call from any thread.
    static void SetSource(Source source);

    // The system's local time zone unless a source is set. Any thread.
    static std::int64_t UtcOffsetSeconds(std::int64_t utcSeconds);
    // An empty source goes back to the system's time zone.
    static void SetUtcOffsetSource(UtcOffsetSource source);
};

}  // namespace engine
