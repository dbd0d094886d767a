// Whether the device can reach a network at all, read from its network interfaces. A desktop has
// no carrier data; the services configuration and tests override the answer to play any case.
#pragma once

#include <optional>

struct ifaddrs;

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    // The override when set, else the interfaces' state. Asks the kernel each time: call it on
    // events and timers, not every frame.
    static NetworkReachability Current();
    // Any thread may set or clear the override.
    static void SetOverride(std::optional<NetworkReachability> value);
    static std::optional<NetworkReachability> Override();

    // Local area network when any interface other than loopback is up and running with an IPv4 or
    // a routable IPv6 address; not reachable otherwise.
    static NetworkReachability FromInterfaces(const ifaddrs* list);
};

}  // namespace engine
