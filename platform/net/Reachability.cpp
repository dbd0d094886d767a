// Reachability from getifaddrs, with an override shared by all threads.
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>

namespace engine {
namespace {

// The enum's states count up from 0, so -1 can never be one of them, and a single atomic int holds
// both the state and its absence.
constexpr int NO_OVERRIDE = -1;
std::atomic<int> s_override{NO_OVERRIDE};

// A link-local IPv6 address exists on every interface that is merely up and reaches no router.
bool IsUsableAddress(const sockaddr* addr) {
    // getifaddrs leaves the address null for an interface that has none.
    if (!addr) return false;
    if (addr->sa_family == AF_INET) return true;
    if (addr->sa_family != AF_INET6) return false;
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(addr);
    return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);
}

}  // namespace

NetworkReachability Reachability::Current() {
    if (auto value = Override()) return *value;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    const NetworkReachability result = FromInterfaces(list);
    freeifaddrs(list);
    return result;
}

void Reachability::SetOverride(std::optional<NetworkReachability> value) {
    s_override.store(value ? static_cast<int>(*value) : NO_OVERRIDE);
}

std::optional<NetworkReachability> Reachability::Override() {
    // Loaded once, so that another thread clearing the override between the test and the cast
    // cannot turn -1 into a state.
    const int value = s_override.load();
    if (value == NO_OVERRIDE) return std::nullopt;
    return static_cast<NetworkReachability>(value);
}

NetworkReachability Reachability::FromInterfaces(const ifaddrs* list) {
    constexpr unsigned ACTIVE = IFF_UP | IFF_RUNNING;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // Both flags must be set: an interface that is enabled but has no link is up without
        // running.
        if ((i->ifa_flags & IFF_LOOPBACK) != 0 || (i->ifa_flags & ACTIVE) != ACTIVE) continue;
        // The list has an entry per address, so an interface with a link-local entry can still
        // pass through a later one.
        if (IsUsableAddress(i->ifa_addr)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

}  // namespace engine
