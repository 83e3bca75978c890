/*
 * Turns the POSIX socket calls into Results and keeps addresses and ports in host byte order
 * outside the sockaddr structures. Open hands out a socket only once it is bound and its real
 * local endpoint is known; from then until Close the object owns the descriptor. Sending,
 * receiving and the option and queue queries check the descriptor first, so a closed socket gives
 * an error rather than a system call on a stale number. The free functions at the end ask about
 * the machine and its names and need no socket.
 */
#include "engine/net/UdpSocket.h"

#include "engine/core/World.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace engine {
namespace {

// Large enough for any IPv4 UDP payload, so a datagram is never cut short.
constexpr size_t receive_capacity = 65536;

// Reads errno, so it has to run before another library call can overwrite the code of the failure.
Error SystemError(std::string_view what) {
    return Error{std::string(what) + ": " + std::strerror(errno)};
}

Error ClosedError() { return Error{"socket is closed"}; }

// Converts to the network byte order that the socket calls expect; FromSockaddr is the inverse.
// Port 10664 is 0x29A8 and is stored as the bytes 29 A8.
sockaddr_in ToSockaddr(const Ipv4Endpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& address) {
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

Status SetIntOption(int fd, int level, int option, int value, std::string_view what) {
    if (setsockopt(fd, level, option, &value, sizeof value) != 0) return SystemError(what);
    return {};
}

Result<int> GetIntOption(int fd, int level, int option, std::string_view what) {
    int value = 0;
    socklen_t size = sizeof value;
    if (getsockopt(fd, level, option, &value, &size) != 0) return SystemError(what);
    return value;
}

}  // namespace

Result<uint32_t> Ipv4Endpoint::ParseAddress(std::string_view text) {
    in_addr parsed{};
    // inet_pton needs a terminated string, which a string_view does not promise.
    std::string copy(text);
    // inet_pton takes exactly four dotted decimal parts, unlike inet_aton.
    if (inet_pton(AF_INET, copy.c_str(), &parsed) != 1) return Error{"not an IPv4 address: " + copy};
    return ntohl(parsed.s_addr);
}

std::string Ipv4Endpoint::AddressToString(uint32_t address) {
    in_addr raw{htonl(address)};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &raw, text, sizeof text);
    return text;
}

std::string Ipv4Endpoint::ToString() const { return AddressToString(address) + ":" + std::to_string(port); }

Result<std::unique_ptr<UdpSocket>> UdpSocket::Open(const UdpSocketOptions& options) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return SystemError("cannot open a UDP socket");
    // Owns the descriptor from here on, so the early returns below close it through the
    // destructor.
    std::unique_ptr<UdpSocket> opened(new UdpSocket(fd, {}));
    if (options.broadcast) {
        ZORBEL_TRY(SetIntOption(fd, SOL_SOCKET, SO_BROADCAST, 1, "cannot enable broadcast"));
    }
    sockaddr_in address = ToSockaddr(options.bind);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return SystemError("cannot bind UDP socket to " + options.bind.ToString());
    // With port 0 the system picks the port during bind, so the real one is read back rather than
    // copied from the options.
    socklen_t size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return SystemError("cannot read the bound address");
    opened->local_ = FromSockaddr(address);
    // Begin comes after every step that can fail. Close calls End only when exchanges_ is set, so
    // a socket that failed to open leaves the count balanced.
    if (World* world = World::TryCurrent()) {
        opened->exchanges_ = world->sharedExchanges();
        opened->exchanges_->Begin();
    }
    return opened;
}

UdpSocket::~UdpSocket() { Close(); }

// The first call sets fd_ to -1, so a second Close, or the destructor after it, returns early and
// the one Begin gets one End.
void UdpSocket::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    if (exchanges_) exchanges_->End();
}

UdpSendResult UdpSocket::SendTo(std::span<const uint8_t> datagram, const Ipv4Endpoint& destination) {
    if (!IsOpen()) return {UdpSendOutcome::failed, ClosedError().message};
    sockaddr_in address = ToSockaddr(destination);
    ssize_t sent = sendto(fd_, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent >= 0) return {};
    std::string error = "cannot send to " + destination.ToString() + ": " + std::strerror(errno);
    // A full queue passes by itself, so it is reported apart from other failures and the caller
    // may offer the same datagram again.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) return {UdpSendOutcome::buffer_full, error};
    return {UdpSendOutcome::failed, error};
}

Result<std::optional<ReceivedDatagram>> UdpSocket::Receive() {
    if (!IsOpen()) return ClosedError();
    // Allocated on the first receive, so a socket that only sends never holds these 64 KiB.
    if (receive_buffer_.empty()) receive_buffer_.resize(receive_capacity);
    sockaddr_in source{};
    iovec buffer{receive_buffer_.data(), receive_buffer_.size()};
    msghdr message{};
    message.msg_name = &source;
    message.msg_namelen = sizeof source;
    message.msg_iov = &buffer;
    message.msg_iovlen = 1;
    ssize_t received = recvmsg(fd_, &message, MSG_DONTWAIT);
    if (received < 0) {
        // An empty queue is the normal case for a polled socket, not an error.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return std::optional<ReceivedDatagram>();
        return SystemError("cannot receive");
    }
    // The kernel sets MSG_TRUNC when it had to drop the datagram's tail; a partial message is
    // refused rather than passed on.
    if (message.msg_flags & MSG_TRUNC) return Error{"received a datagram larger than 65536 bytes"};
    // Copies out just the received bytes, so the result stays valid when the next Receive
    // overwrites the buffer. With received at 0 the range is empty.
    ReceivedDatagram datagram{{receive_buffer_.begin(), receive_buffer_.begin() + received}, FromSockaddr(source)};
    return std::optional<ReceivedDatagram>(std::move(datagram));
}

Result<bool> UdpSocket::HasDatagramWaiting() const {
    if (!IsOpen()) return ClosedError();
    pollfd watched{fd_, POLLIN, 0};
    int ready = poll(&watched, 1, 0);
    if (ready < 0) return SystemError("cannot poll socket");
    // poll also counts a socket that has only error bits set as ready, so POLLIN is tested by
    // itself.
    return ready > 0 && (watched.revents & POLLIN) != 0;
}

Result<int> UdpSocket::BytesWaiting() const {
    if (!IsOpen()) return ClosedError();
    int bytes = 0;
    if (ioctl(fd_, FIONREAD, &bytes) != 0) return SystemError("cannot ask for waiting bytes");
    return bytes;
}

Status UdpSocket::SetReceiveBufferSize(int bytes) {
    if (!IsOpen()) return ClosedError();
    return SetIntOption(fd_, SOL_SOCKET, SO_RCVBUF, bytes, "cannot set the receive buffer size");
}

Status UdpSocket::SetSendBufferSize(int bytes) {
    if (!IsOpen()) return ClosedError();
    return SetIntOption(fd_, SOL_SOCKET, SO_SNDBUF, bytes, "cannot set the send buffer size");
}

Result<int> UdpSocket::ReceiveBufferSize() const {
    if (!IsOpen()) return ClosedError();
    return GetIntOption(fd_, SOL_SOCKET, SO_RCVBUF, "cannot read the receive buffer size");
}

Result<int> UdpSocket::SendBufferSize() const {
    if (!IsOpen()) return ClosedError();
    return GetIntOption(fd_, SOL_SOCKET, SO_SNDBUF, "cannot read the send buffer size");
}

// getifaddrs gives one entry per address, so an interface can turn up several times and its
// entries are merged by name. An interface without an IPv4 address is still listed, with no
// addresses. A failed call gives an empty list.
std::vector<NetworkInterface> ListNetworkInterfaces() {
    std::vector<NetworkInterface> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return interfaces;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        auto named = std::find_if(interfaces.begin(), interfaces.end(),
                                  [entry](const NetworkInterface& known) { return known.name == entry->ifa_name; });
        if (named == interfaces.end()) {
            interfaces.push_back({entry->ifa_name, (entry->ifa_flags & IFF_UP) != 0, {}});
            // push_back may have moved the elements, so the iterator is taken anew.
            named = interfaces.end() - 1;
        }
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET)
            named->ipv4_addresses.push_back(FromSockaddr(*reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)).address);
    }
    freeifaddrs(list);
    return interfaces;
}

std::string HostName() {
    char name[256] = {};
    // Leaving out the last byte keeps a terminating zero even when the name fills the rest. A
    // failure gives an empty string.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

Result<std::vector<uint32_t>> ResolveHostIpv4(const std::string& host_name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing an address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (int code = getaddrinfo(host_name.c_str(), nullptr, &hints, &found); code != 0)
        return Error{"cannot resolve " + host_name + ": " + gai_strerror(code)};
    std::vector<uint32_t> addresses;
    for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        uint32_t address = FromSockaddr(*reinterpret_cast<const sockaddr_in*>(entry->ai_addr)).address;
        // A repeated address keeps its first place, which preserves the resolver's order.
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) addresses.push_back(address);
    }
    freeaddrinfo(found);
    return addresses;
}

}  // namespace engine
