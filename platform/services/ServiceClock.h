// The wall clock the service stand-ins stamp their records with, replaceable so tests get fixed
// times.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class ServiceClock {
public:
    using Source = std::function<std::int64_t()>;

    ServiceClock() = delete;

    // Milliseconds since 1970-01-01 UTC.
    static std::int64_t NowMilliseconds();
    // An empty source goes back to the system clock. Safe to call from any thread.
    static void SetSource(Source source);
};

}  // namespace engine
