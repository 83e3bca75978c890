#pragma once
// Two LAN hosts for tests that run whole games in processes of their own:
// network namespaces made by the test (root, iproute2), each host with a
// private address on a bridge in a third namespace, a default route so that
// broadcasts go out, and optional random loss on input. Only the hosts'
// own addresses are ever a target; the namespaces are removed whatever way
// the test ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zorbel::testing {

inline bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Why namespaces cannot be made here, empty when they can.
inline std::string NamespacesMissing(bool need_nft) {
    if (getuid() != 0) return "needs root for network namespaces";
    if (!Shell("command -v ip")) return "needs ip (iproute2) for network namespaces";
    if (need_nft && !Shell("command -v nft")) return "needs nft for the lossy link";
    return "";
}

// Skips the test where namespaces cannot be made; under CI, which runs as
// root, that is a failure instead.
#define ZORBEL_REQUIRE_NAMESPACES(need_nft)                                               \
    do {                                                                                  \
        const std::string missing = ::zorbel::testing::NamespacesMissing(need_nft);      \
        if (!missing.empty() && std::getenv("CI")) FAIL() << missing << " (CI runs as root)"; \
        if (!missing.empty()) GTEST_SKIP() << missing;                                    \
    } while (false)

// Hosts 1 and 2 (10.77.0.1 and .2) on a bridge, named after this process
// and `instance`, so that a test may run several pairs side by side.
class LanNamespaces {
public:
    explicit LanNamespaces(int loss_percent = 0, int instance = 0)
        : prefix_("zt" + std::to_string(getpid() % 100000) + "-" + (instance ? std::to_string(instance) + "-" : "")) {
        ok_ = Shell("ip netns add " + Ns("br")) && Shell("ip -n " + Ns("br") + " link add br0 type bridge") &&
              Shell("ip -n " + Ns("br") + " link set br0 up");
        for (int i = 1; ok_ && i <= 2; ++i) ok_ = AddHost(i, loss_percent);
    }
    ~LanNamespaces() {
        for (const char* name : {"1", "2", "br"}) Shell("ip netns del " + Ns(name));
    }
    LanNamespaces(const LanNamespaces&) = delete;
    LanNamespaces& operator=(const LanNamespaces&) = delete;

    bool ok() const { return ok_; }
    // The namespace "1", "2" or "br".
    std::string Ns(const std::string& name) const { return prefix_ + name; }
    std::string Host(int i) const { return Ns(std::to_string(i)); }
    static std::string Address(int i) { return "10.77.0." + std::to_string(i); }

private:
    bool AddHost(int i, int loss_percent) {
        const std::string ns = Host(i), v = prefix_ + "v" + std::to_string(i), p = prefix_ + "p" + std::to_string(i);
        const bool up = Shell("ip netns add " + ns) && Shell("ip link add " + v + " type veth peer name " + p) &&
                        Shell("ip link set " + v + " netns " + ns) && Shell("ip link set " + p + " netns " + Ns("br")) &&
                        Shell("ip -n " + Ns("br") + " link set " + p + " master br0") &&
                        Shell("ip -n " + Ns("br") + " link set " + p + " up") &&
                        Shell("ip -n " + ns + " addr add " + Address(i) + "/24 dev " + v) &&
                        Shell("ip -n " + ns + " link set " + v + " up") && Shell("ip -n " + ns + " link set lo up") &&
                        // Without a route, a send to the broadcast address fails as unreachable.
                        Shell("ip -n " + ns + " route add default dev " + v);
        if (!up || loss_percent <= 0) return up;
        // Dropped on input: a drop on output would fail the sender's own send, which no lossy link does.
        return Shell("ip netns exec " + ns + " nft add table inet loss") &&
               Shell("ip netns exec " + ns + " nft 'add chain inet loss in { type filter hook input priority 0; }'") &&
               Shell("ip netns exec " + ns + " nft add rule inet loss in meta l4proto udp numgen random mod 100 \\< " +
                     std::to_string(loss_percent) + " drop");
    }

    std::string prefix_;
    bool ok_ = false;
};

// A host with loopback alone: no local network, as on a device off every network.
class OfflineNamespace {
public:
    OfflineNamespace() : name_("zt" + std::to_string(getpid() % 100000) + "-off") {
        ok_ = Shell("ip netns add " + name_) && Shell("ip -n " + name_ + " link set lo up");
    }
    ~OfflineNamespace() { Shell("ip netns del " + name_); }
    OfflineNamespace(const OfflineNamespace&) = delete;
    OfflineNamespace& operator=(const OfflineNamespace&) = delete;

    bool ok() const { return ok_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    bool ok_ = false;
};

}  // namespace zorbel::testing
