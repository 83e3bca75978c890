#pragma once
// UDP over IPv4 for the local network: non-blocking sockets that are polled once
// per frame or per tick, never waited on. A socket opened on a World's thread
// counts as an exchange in flight (Exchanges) while it is open: peers may
// answer at any time, and their time limits run on the real pace.
#include "engine/core/Exchanges.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Ipv4Endpoint {
    uint32_t address = 0;  // host byte order: 127.0.0.1 is 0x7F000001
    uint16_t port = 0;

    static constexpr uint32_t any_address = 0;
    static constexpr uint32_t loopback_address = 0x7F000001;
    static constexpr uint32_t broadcast_address = 0xFFFFFFFF;

    // Dotted decimal only, four parts: short forms like "10.1" are refused.
    static Result<uint32_t> ParseAddress(std::string_view text);
    static std::string AddressToString(uint32_t address);
    std::string ToString() const;  // "127.0.0.1:10664"

    bool operator==(const Ipv4Endpoint&) const = default;
};

struct ReceivedDatagram {
    std::vector<uint8_t> bytes;
    Ipv4Endpoint source;
};

enum class UdpSendOutcome {
    sent,
    buffer_full,  // the socket could not take the datagram now; try again later
    failed,
};

struct UdpSendResult {
    UdpSendOutcome outcome = UdpSendOutcome::sent;
    std::string error;  // set unless sent
    bool ok() const { return outcome == UdpSendOutcome::sent; }
};

// What the game channel needs of a socket. UdpSocket is the real one; tests
// wrap it to refuse sends on purpose.
class DatagramSocket {
public:
    virtual ~DatagramSocket() = default;

    virtual bool IsOpen() const = 0;
    virtual UdpSendResult SendTo(std::span<const uint8_t> datagram, const Ipv4Endpoint& destination) = 0;
    // The next datagram, or none when nothing is waiting. Never blocks. An empty
    // datagram is a datagram: it is returned with no bytes.
    virtual Result<std::optional<ReceivedDatagram>> Receive() = 0;
    virtual Status SetReceiveBufferSize(int bytes) = 0;
    virtual Status SetSendBufferSize(int bytes) = 0;
};

struct UdpSocketOptions {
    Ipv4Endpoint bind;  // port 0: the system chooses one
    bool broadcast = false;
};

class UdpSocket final : public DatagramSocket {
public:
    static Result<std::unique_ptr<UdpSocket>> Open(const UdpSocketOptions& options);
    ~UdpSocket() override;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool IsOpen() const override { return fd_ >= 0; }
    UdpSendResult SendTo(std::span<const uint8_t> datagram, const Ipv4Endpoint& destination) override;
    Result<std::optional<ReceivedDatagram>> Receive() override;
    Status SetReceiveBufferSize(int bytes) override;
    Status SetSendBufferSize(int bytes) override;

    // Whether a datagram is waiting, empty ones included (poll, not the byte
    // count: the count is 0 for an empty datagram at the head of the queue).
    Result<bool> HasDatagramWaiting() const;
    // The size of the next datagram, 0 when none is waiting or it is empty.
    Result<int> BytesWaiting() const;
    // The sizes the system granted, which it may cap below what was asked.
    Result<int> ReceiveBufferSize() const;
    Result<int> SendBufferSize() const;
    Ipv4Endpoint LocalEndpoint() const { return local_; }
    // Closing twice is harmless; every later call fails with "socket is closed".
    void Close();

private:
    UdpSocket(int fd, Ipv4Endpoint local) : fd_(fd), local_(local) {}

    int fd_ = -1;
    Ipv4Endpoint local_;
    std::shared_ptr<Exchanges> exchanges_;  // none off a World's thread
    std::vector<uint8_t> receive_buffer_;  // reused: one datagram at a time
};

struct NetworkInterface {
    std::string name;  // the system's name of the interface, e.g. "wlan0"
    bool up = false;
    std::vector<uint32_t> ipv4_addresses;
};

std::vector<NetworkInterface> ListNetworkInterfaces();
std::string HostName();
// The IPv4 addresses the host name resolves to, in the resolver's order.
Result<std::vector<uint32_t>> ResolveHostIpv4(const std::string& host_name);

}  // namespace engine
