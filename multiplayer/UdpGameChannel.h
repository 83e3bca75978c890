#pragma once
// The reliable game channel between two joined devices: message bodies cut into
// chunks of at most 1015 bytes, paced out, resent until acknowledged, put back
// together and delivered once. The wire format is fixed: the other device is a
// peer running this game.
//
// This is the channel's logic as a plain class: it reads time from a clock it
// is given and talks through a socket it is given, so tests and the benchmark
// run it on simulated time. The UdpUtilities component drives it from routines.
#include "engine/core/RateLimitedLog.h"
#include "engine/core/Result.h"
#include "engine/net/UdpSocket.h"
#include "multiplayer/PacketCollection.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace zorbel {

enum class UdpDatagramKind : uint8_t {
    lobby_text = 0,  // a lobby datagram: not part of the channel
    data = 1,        // one chunk of a message
    ack = 2,         // acknowledges one chunk: the header alone, echoed
};

// The 9 bytes in front of every channel datagram, little-endian.
struct UdpChunkHeader {
    static constexpr size_t size = 9;

    UdpDatagramKind kind = UdpDatagramKind::data;
    int32_t message_id = 0;
    uint16_t chunk_index = 0;
    uint16_t chunk_count = 0;

    // None when the datagram is shorter than the header.
    static std::optional<UdpChunkHeader> Read(std::span<const uint8_t> datagram);
    void AppendTo(ByteArray& datagram) const;
};

inline constexpr size_t max_chunk_payload = 1015;
inline constexpr size_t max_datagram_size = UdpChunkHeader::size + max_chunk_payload;

// How a message keeps its place among the others. The channel delivers each
// message once but promises no order; ordered messages arrive in steps, each
// step after the whole step before it. A step is an `ordered` message and
// those sent `ordered_with_previous` just after it, which arrive in any order
// among themselves. The order is kept by the sender alone, so the wire is the
// same for both: the receiver hands a message over when its last missing
// chunk arrives, before it reads another datagram, and the sender holds back
// the last chunk of an ordered message until every message of the steps
// before its own is wholly acknowledged. Every other chunk of the later ones
// travels meanwhile, so several ordered messages are in flight together and
// each step costs the round trip of its last chunks alone.
// Heartbeats stay unordered, so that they never wait behind a large body.
enum class UdpDelivery { unordered, ordered, ordered_with_previous };

// Milliseconds on the clock the channel's stopwatches read.
using MillisecondClock = std::function<double()>;

struct UdpSendChunk {
    uint16_t chunk_id = 0;
    ByteArray chunk_data;  // the whole datagram: header and payload
    double send_time = 0;  // when the resend schedule last sent it
    int32_t resend_attempts = 0;
    double copied_at = 0;  // when any copy last went out, spare ones too
    int32_t spare_copies = 0;  // since the schedule last sent it
};

struct UdpMessageSend {
    // The chunk count of a body, or none when it does not fit the 16-bit
    // count of the header.
    static std::optional<uint16_t> ChunkCount(size_t body_size);

    // The body must fit: see ChunkCount.
    UdpMessageSend(std::span<const uint8_t> full_data, int32_t id);

    int32_t message_id = 0;
    uint16_t total_chunks = 0;
    std::deque<UdpSendChunk> unsent_chunks;
    std::map<uint16_t, UdpSendChunk> chunks_awaiting_ACK;
    // The last chunk, while an ordered message sent before this one is not
    // yet wholly acknowledged.
    std::optional<UdpSendChunk> held_last_chunk;

    bool WhollyAcknowledged() const {
        return unsent_chunks.empty() && chunks_awaiting_ACK.empty() && !held_last_chunk;
    }
};

struct UdpReceiveChunk {
    ByteArray data;  // the payload, without header; a chunk may hold 0 bytes
};

struct UdpMessageReceive {
    int32_t total_received = 0;
    size_t total_bytes = 0;  // payload bytes held
    // The chunk count of the first chunk that arrived.
    uint16_t chunk_count = 0;
    // Filled slots by chunk index. Slots are made as chunks arrive, so a chunk
    // that claims a large count costs no more memory than its own bytes.
    std::map<uint16_t, UdpReceiveChunk> received_chunks;
    double started_receiving_at = 0;

    ByteArray Concat() const;
};

struct RecentlyExecutedMessage {
    int32_t message_id = 0;
    double executed_at = 0;
};

// The calls out of the channel: the lobby's handlers and the logs.
class UdpChannelListener {
public:
    virtual ~UdpChannelListener() = default;

    // Each complete body, once. An error is logged by the channel.
    virtual engine::Status ProcessReceiveData(std::span<const uint8_t> body) = 0;
    virtual bool JoinSucceeded() const = 0;
    virtual void SendHeartbeat() = 0;
    virtual void HeartbeatTimeout() = 0;
    virtual void LogError(const std::string& text) = 0;
    virtual void LogEngine(const std::string& text) = 0;
};

class UdpGameChannel {
public:
    static constexpr int ticks_per_second = 50;
    static constexpr int datagrams_per_tick = 4;
    static constexpr double tick_ms = 1000.0 / ticks_per_second;
    // After a long frame the pump catches up at most this many ticks, so a
    // stall does not come out as one burst that overflows the peer's buffer.
    static constexpr int max_ticks_per_step = 5;
    static constexpr double first_resend_ms = 250;
    static constexpr double resend_step_ms = 150;
    // Beside the schedule: a tick's datagrams the queues leave unused carry
    // spare copies of chunks still unacknowledged, the longest waiting first,
    // each at most this often and this many times between two scheduled
    // sends. So a loss at the end of a message costs a few ticks rather than
    // the 250 ms timer, while the budget and the schedule stay as they are.
    static constexpr double spare_copy_gap_ms = 3 * tick_ms;
    static constexpr int max_spare_copies = 3;
    // Each data chunk is acknowledged by this many copies of its header: a
    // lost acknowledgement costs the whole chunk again.
    static constexpr int acks_per_chunk = 2;
    static constexpr double maintenance_interval_ms = 2000;
    static constexpr double heartbeat_timeout_ms = 12000;
    static constexpr double record_lifetime_ms = 30000;
    static constexpr int socket_buffer_bytes = 1572864;

    // What the peer may make this device hold. The largest body the game sends
    // is a trade slot (picture, stats and video) or the friends match's three
    // pictures and stats, each within the content's download caps; a message
    // whose first chunk claims more is refused. Messages still being put
    // together are capped in number and in bytes, and delivered ids are
    // remembered up to a count, the oldest forgotten first. A refused chunk is
    // not acknowledged: a real peer sends it again once there is room.
    static constexpr size_t max_message_body = size_t{4} << 20;
    static constexpr uint16_t max_message_chunks =
        static_cast<uint16_t>((max_message_body + max_chunk_payload - 1) / max_chunk_payload);
    static constexpr size_t max_messages_in_reception = 8;
    static constexpr size_t max_bytes_in_reception = 2 * max_message_body;
    static constexpr size_t max_remembered_messages = 4096;
    // Ordered messages in flight together stay within half the peer's caps of
    // messages and bytes in reception, so that its unordered ones always find
    // room; the first in flight may be as large as any body.
    static constexpr size_t max_ordered_in_flight = max_messages_in_reception / 2;
    static constexpr size_t max_ordered_bytes_in_flight = max_bytes_in_reception / 2;

    UdpGameChannel(UdpChannelListener& listener, MillisecondClock clock, uint32_t id_seed);

    // Keeps the socket (owned by the lobby) and the peer, and runs the first
    // receive pass at once.
    void StartSendReceiveGameData(engine::DatagramSocket& game_client, engine::Ipv4Endpoint game_ep);
    // Back to idle with empty tables. Safe from inside any call out of the
    // channel: the step that made the call stops touching its state.
    void EndAllRoutines();

    // Queues a body for the pump. Refused when its chunk count does not fit
    // the header.
    engine::Status SendData(const PacketCollection& collection, UdpDelivery delivery = UdpDelivery::unordered);
    engine::Status SendBody(std::span<const uint8_t> body, UdpDelivery delivery = UdpDelivery::unordered);
    void GotHeartbeat();

    // The three steps, each called by its routine.
    void ListenForGameMoves();  // once per frame: reads every datagram waiting
    void SendGameMoves();       // once per frame: runs every pump tick due by now
    void MaintenenceLoop();     // once per frame: runs the 2-second step when due

    bool running() const { return running_; }
    const engine::Ipv4Endpoint& game_ep() const { return game_ep_; }
    const std::map<int32_t, UdpMessageSend>& currently_sending() const { return currently_sending_; }
    const std::map<int32_t, UdpMessageReceive>& currently_receiving() const { return currently_receiving_; }
    const std::map<int32_t, RecentlyExecutedMessage>& recently_executed_messages() const {
        return recently_executed_messages_;
    }
    size_t bytes_in_reception() const { return bytes_in_reception_; }
    // Ordered messages started and not yet wholly acknowledged, and the
    // bodies queued behind them for want of room in flight.
    size_t ordered_in_flight() const { return ordered_in_flight_.size(); }
    size_t ordered_waiting() const { return ordered_waiting_.size(); }
    double heartbeat_elapsed_ms() const { return clock_() - heartbeat_started_; }

private:
    enum class SendStep { sent, stop_tick };

    // A step of the order: messages of one step may arrive in any order.
    using OrderStep = uint64_t;
    struct OrderedWaiting {
        ByteArray body;
        OrderStep step = 0;
    };
    struct OrderedInFlight {
        int32_t message_id = 0;
        size_t body_bytes = 0;
        OrderStep step = 0;
    };

    void RunTick(double now);
    // The datagrams of the tick's budget it left unused.
    int SendPhase(double now);
    void ResendPhase(double now);
    void SpareCopyPhase(double now, int budget);
    SendStep SendFirstChunk(UdpMessageSend& message, double now);
    engine::Status HandleDatagram(std::span<const uint8_t> datagram);
    engine::Status HandleData(const UdpChunkHeader& header, std::span<const uint8_t> payload);
    // Whether a chunk fits the reception caps; counts and remembers the reason
    // when it does not, for the pass's one log line.
    bool Admit(const UdpChunkHeader& header, bool new_message, size_t payload_bytes);
    void ForgetReceiving(std::map<int32_t, UdpMessageReceive>::iterator it);
    // False when the id is remembered already.
    bool RememberExecuted(int32_t message_id, double now);
    void ReadWaitingDatagrams();
    void Refuse(std::string reason);
    void HandleAck(const UdpChunkHeader& header);
    engine::Status Deliver(std::span<const uint8_t> body);
    engine::Status SendAck(const UdpChunkHeader& header);
    int32_t DrawMessageId();
    int32_t StartMessage(std::span<const uint8_t> body);
    // Starts the waiting ordered bodies that fit in flight.
    void StartWaitingOrdered();
    static void HoldLastChunk(UdpMessageSend& message);
    static void ReleaseLastChunk(UdpMessageSend& message);
    void FinishedOrdered(int32_t message_id);

    UdpChannelListener& listener_;
    MillisecondClock clock_;
    std::mt19937 id_random_;

    engine::DatagramSocket* game_client_ = nullptr;
    engine::Ipv4Endpoint game_ep_;
    std::map<int32_t, UdpMessageReceive> currently_receiving_;
    std::map<int32_t, RecentlyExecutedMessage> recently_executed_messages_;
    std::deque<RecentlyExecutedMessage> executed_order_;  // oldest first
    size_t bytes_in_reception_ = 0;
    size_t refused_in_pass_ = 0;
    std::string first_refusal_;
    // Datagrams and messages that could not be handled: a peer sending only
    // those would otherwise cost a log line every frame.
    engine::RateLimitedLog unhandled_;
    std::map<int32_t, UdpMessageSend> currently_sending_;
    // The ordered messages in flight and the bodies waiting to start, oldest
    // first; only those of the first step in flight have their last chunk out.
    std::deque<OrderedInFlight> ordered_in_flight_;
    size_t ordered_bytes_in_flight_ = 0;
    std::deque<OrderedWaiting> ordered_waiting_;
    OrderStep last_order_step_ = 0;
    double heartbeat_started_ = 0;

    bool running_ = false;
    // Changes whenever the channel ends or starts, so that a step can tell that
    // a call out of it ended the channel under its feet.
    uint64_t generation_ = 0;
    double next_tick_at_ = 0;
    double next_maintenance_at_ = 0;
    // Where the next tick's round-robin starts: the id after the last message
    // served, so that one large body cannot hold back every message behind it.
    int64_t send_cursor_ = INT32_MIN;
};

}  // namespace zorbel
