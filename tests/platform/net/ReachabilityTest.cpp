// Reachability: how interface lists are judged, and the override used by configuration and tests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <string>
#include <vector>

#include "platform/net/Reachability.h"

namespace engine {
namespace {

struct Interface {
    unsigned flags;
    const char* address;  // IPv4 or IPv6 text, or nullptr for an interface without one
};

// Builds a getifaddrs-shaped list over storage owned by the test.
class InterfaceList {
public:
    // Both vectors get their final size here, since the nodes point at one another and into
    // _addresses, and a later resize would leave those pointers dangling. The elements start
    // zeroed, so a field not set below reads as zero or null.
    explicit InterfaceList(const std::vector<Interface>& interfaces)
        : _nodes(interfaces.size()), _addresses(interfaces.size()) {
        for (size_t i = 0; i < interfaces.size(); ++i) {
            ifaddrs& node = _nodes[i];
            node.ifa_flags = interfaces[i].flags;
            node.ifa_next = i + 1 < interfaces.size() ? &_nodes[i + 1] : nullptr;
            const char* text = interfaces[i].address;
            // Leaves ifa_addr null, as getifaddrs() reports an interface that has no address.
            if (!text) continue;
            sockaddr_storage& storage = _addresses[i];
            auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
            // inet_pton() returns 1 only for text of the family asked for, so "::1" fails as IPv4
            // and is parsed again as IPv6. The family must be set as well, because it tells a
            // reader of the generic sockaddr which layout it holds.
            if (inet_pton(AF_INET, text, &v4->sin_addr) == 1) {
                v4->sin_family = AF_INET;
            } else if (inet_pton(AF_INET6, text, &v6->sin6_addr) == 1) {
                v6->sin6_family = AF_INET6;
            }
            node.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
        }
    }
    const ifaddrs* Head() const { return _nodes.empty() ? nullptr : _nodes.data(); }

private:
    std::vector<ifaddrs> _nodes;
    std::vector<sockaddr_storage> _addresses;
};

// IFF_UP says the interface is enabled and IFF_RUNNING that it is operational; the "up without
// carrier" case sets the first alone and expects no reachability.
constexpr unsigned UP = IFF_UP | IFF_RUNNING;

struct ListCase {
    const char* name;
    std::vector<Interface> interfaces;
    NetworkReachability expected;
};

TEST(ReachabilityTest, JudgesInterfaceLists) {
    const ListCase cases[] = {
        {"none", {}, NetworkReachability::NotReachable},
        {"loopback only",
         {{UP | IFF_LOOPBACK, "127.0.0.1"}, {UP | IFF_LOOPBACK, "::1"}},
         NetworkReachability::NotReachable},
        {"wired ipv4",
         {{UP | IFF_LOOPBACK, "127.0.0.1"}, {UP, "192.168.1.20"}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"global ipv6", {{UP, "2001:db8::5"}}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"link-local ipv6 only", {{UP, "fe80::1"}}, NetworkReachability::NotReachable},
        {"down", {{0, "192.168.1.20"}}, NetworkReachability::NotReachable},
        {"up without carrier", {{IFF_UP, "192.168.1.20"}}, NetworkReachability::NotReachable},
        {"up without address", {{UP, nullptr}}, NetworkReachability::NotReachable},
        {"second interface counts",
         {{UP, nullptr}, {0, "10.0.0.2"}, {UP, "10.0.0.3"}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Head() points into the list, so the list is a named object that outlives the call.
        const InterfaceList list(c.interfaces);
        EXPECT_EQ(Reachability::FromInterfaces(list.Head()), c.expected);
    }
}

TEST(ReachabilityTest, OverrideWinsUntilCleared) {
    Reachability::SetOverride(std::nullopt);
    const NetworkReachability real = Reachability::Current();
    // Whether the machine running the test is online is left open; only the carrier value is ruled
    // out.
    EXPECT_NE(real, NetworkReachability::ReachableViaCarrierDataNetwork);

    // The real state equals at most one of these three values, so at least two rounds fail if
    // Current() ignores the override.
    for (NetworkReachability value :
         {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
          NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Reachability::SetOverride(value);
        EXPECT_EQ(Reachability::Override(), value);
        EXPECT_EQ(Reachability::Current(), value);
    }

    // Also leaves no override behind for tests that run later in the same process.
    Reachability::SetOverride(std::nullopt);
    EXPECT_EQ(Reachability::Override(), std::nullopt);
    EXPECT_EQ(Reachability::Current(), real);
}

}  // namespace
}  // namespace engine
