#include "multiplayer/UdpGameChannel.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <iterator>
#include <string>

namespace zorbel {
namespace {

// Simulated frames of 1/60 s land a hair before or after a tick boundary;
// without the slack a tick due "now" would slip to the next frame.
constexpr double clock_slack_ms = 1e-6;

void AppendUint16(ByteArray& datagram, uint16_t value) {
    datagram.push_back(static_cast<uint8_t>(value));
    datagram.push_back(static_cast<uint8_t>(value >> 8));
}

uint16_t ReadUint16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

std::optional<UdpChunkHeader> UdpChunkHeader::Read(std::span<const uint8_t> datagram) {
    if (datagram.size() < size) return std::nullopt;
    UdpChunkHeader header;
    header.kind = static_cast<UdpDatagramKind>(datagram[0]);
    uint32_t id = 0;
    for (int i = 0; i < 4; ++i) id |= static_cast<uint32_t>(datagram[1 + i]) << (8 * i);
    header.message_id = static_cast<int32_t>(id);
    header.chunk_index = ReadUint16(datagram, 5);
    header.chunk_count = ReadUint16(datagram, 7);
    return header;
}

void UdpChunkHeader::AppendTo(ByteArray& datagram) const {
    datagram.push_back(static_cast<uint8_t>(kind));
    auto id = static_cast<uint32_t>(message_id);
    for (int shift = 0; shift < 32; shift += 8) datagram.push_back(static_cast<uint8_t>(id >> shift));
    AppendUint16(datagram, chunk_index);
    AppendUint16(datagram, chunk_count);
}

std::optional<uint16_t> UdpMessageSend::ChunkCount(size_t body_size) {
    // An empty body still travels, as one chunk of 0 bytes.
    size_t chunks = std::max<size_t>(1, (body_size + max_chunk_payload - 1) / max_chunk_payload);
    if (chunks > UINT16_MAX) return std::nullopt;
    return static_cast<uint16_t>(chunks);
}

UdpMessageSend::UdpMessageSend(std::span<const uint8_t> full_data, int32_t id) : message_id(id) {
    auto count = ChunkCount(full_data.size());
    assert(count.has_value());
    total_chunks = *count;
    for (uint16_t index = 0; index < total_chunks; ++index) {
        auto payload = full_data.subspan(index * max_chunk_payload);
        payload = payload.first(std::min(payload.size(), max_chunk_payload));
        UdpSendChunk chunk;
        chunk.chunk_id = index;
        chunk.chunk_data.reserve(UdpChunkHeader::size + payload.size());
        UdpChunkHeader{UdpDatagramKind::data, message_id, index, total_chunks}.AppendTo(chunk.chunk_data);
        chunk.chunk_data.insert(chunk.chunk_data.end(), payload.begin(), payload.end());
        unsent_chunks.push_back(std::move(chunk));
    }
}

ByteArray UdpMessageReceive::Concat() const {
    ByteArray body;
    for (const auto& [index, slot] : received_chunks) body.insert(body.end(), slot.data.begin(), slot.data.end());
    return body;
}

UdpGameChannel::UdpGameChannel(UdpChannelListener& listener, MillisecondClock clock, uint32_t id_seed)
    : listener_(listener),
      clock_(std::move(clock)),
      id_random_(id_seed),
      unhandled_("could not handle", "datagrams from the peer",
                 [&listener](const std::string& line) { listener.LogError(line); }) {}

void UdpGameChannel::StartSendReceiveGameData(engine::DatagramSocket& game_client, engine::Ipv4Endpoint game_ep) {
    game_client_ = &game_client;
    game_ep_ = game_ep;
    // The system may grant less than asked; the channel works with what it gets.
    if (auto status = game_client.SetReceiveBufferSize(socket_buffer_bytes); !status)
        listener_.LogError(status.error().message);
    if (auto status = game_client.SetSendBufferSize(socket_buffer_bytes); !status)
        listener_.LogError(status.error().message);
    double now = clock_();
    running_ = true;
    ++generation_;
    heartbeat_started_ = now;
    next_tick_at_ = now + tick_ms;
    next_maintenance_at_ = now + maintenance_interval_ms;
    ListenForGameMoves();
}

void UdpGameChannel::EndAllRoutines() {
    running_ = false;
    ++generation_;
    unhandled_.Finish();
    game_client_ = nullptr;
    currently_receiving_.clear();
    recently_executed_messages_.clear();
    executed_order_.clear();
    bytes_in_reception_ = 0;
    currently_sending_.clear();
    ordered_in_flight_.clear();
    ordered_bytes_in_flight_ = 0;
    ordered_waiting_.clear();
    last_order_step_ = 0;
}

engine::Status UdpGameChannel::SendData(const PacketCollection& collection, UdpDelivery delivery) {
    return SendBody(collection.ConvertForOutgoing(), delivery);
}

engine::Status UdpGameChannel::SendBody(std::span<const uint8_t> body, UdpDelivery delivery) {
    if (!UdpMessageSend::ChunkCount(body.size())) {
        return engine::Error{"message body of " + std::to_string(body.size()) +
                             " bytes is too large for the game channel (at most 65535 chunks of 1015 bytes)"};
    }
    if (delivery == UdpDelivery::unordered) {
        StartMessage(body);
        return {};
    }
    if (delivery == UdpDelivery::ordered || last_order_step_ == 0) ++last_order_step_;
    ordered_waiting_.push_back({ByteArray(body.begin(), body.end()), last_order_step_});
    StartWaitingOrdered();
    return {};
}

int32_t UdpGameChannel::StartMessage(std::span<const uint8_t> body) {
    int32_t id = DrawMessageId();
    currently_sending_.emplace(id, UdpMessageSend(body, id));
    return id;
}

void UdpGameChannel::StartWaitingOrdered() {
    while (!ordered_waiting_.empty()) {
        const OrderedWaiting& next = ordered_waiting_.front();
        const size_t bytes = next.body.size();
        if (!ordered_in_flight_.empty() && (ordered_in_flight_.size() >= max_ordered_in_flight ||
                                            ordered_bytes_in_flight_ + bytes > max_ordered_bytes_in_flight)) {
            return;
        }
        const int32_t id = StartMessage(next.body);
        const OrderStep step = next.step;
        ordered_waiting_.pop_front();
        if (!ordered_in_flight_.empty() && ordered_in_flight_.front().step != step) HoldLastChunk(currently_sending_.at(id));
        ordered_in_flight_.push_back({id, bytes, step});
        ordered_bytes_in_flight_ += bytes;
    }
}

void UdpGameChannel::FinishedOrdered(int32_t message_id) {
    // Only the first step in flight has its last chunks out, so only its
    // messages can finish.
    auto it = std::find_if(ordered_in_flight_.begin(), ordered_in_flight_.end(),
                           [&](const OrderedInFlight& entry) { return entry.message_id == message_id; });
    if (it == ordered_in_flight_.end()) return;
    const OrderStep step = it->step;
    ordered_bytes_in_flight_ -= it->body_bytes;
    ordered_in_flight_.erase(it);
    // The step is done once its last message is: the peer has handed over
    // every ordered message before the next step, whose last chunks go next.
    if (!ordered_in_flight_.empty() && ordered_in_flight_.front().step != step) {
        const OrderStep next = ordered_in_flight_.front().step;
        for (const OrderedInFlight& entry : ordered_in_flight_) {
            if (entry.step == next) ReleaseLastChunk(currently_sending_.at(entry.message_id));
        }
    }
    StartWaitingOrdered();
}

void UdpGameChannel::HoldLastChunk(UdpMessageSend& message) {
    message.held_last_chunk = std::move(message.unsent_chunks.back());
    message.unsent_chunks.pop_back();
}

void UdpGameChannel::ReleaseLastChunk(UdpMessageSend& message) {
    message.unsent_chunks.push_front(std::move(*message.held_last_chunk));
    message.held_last_chunk.reset();
}

void UdpGameChannel::GotHeartbeat() { heartbeat_started_ = clock_(); }

int32_t UdpGameChannel::DrawMessageId() {
    // The table holds one message per id: a fresh id must not replace a
    // message still in flight.
    int32_t id = 0;
    do {
        id = static_cast<int32_t>(id_random_());
    } while (currently_sending_.contains(id));
    return id;
}

void UdpGameChannel::SendGameMoves() {
    if (!running_) return;
    double now = clock_();
    int ran = 0;
    while (running_ && now + clock_slack_ms >= next_tick_at_) {
        if (ran == max_ticks_per_step) {
            next_tick_at_ = now + tick_ms;
            break;
        }
        RunTick(now);
        next_tick_at_ += tick_ms;
        ++ran;
    }
}

void UdpGameChannel::RunTick(double now) {
    const int unused = SendPhase(now);
    ResendPhase(now);
    if (unused > 0) SpareCopyPhase(now, unused);
}

int UdpGameChannel::SendPhase(double now) {
    int budget = datagrams_per_tick;
    // Round-robin: one chunk per message per round, starting after the message
    // served last, until the budget is spent or nothing is left to send.
    while (budget > 0) {
        bool sent_any = false;
        auto it = send_cursor_ > INT32_MAX ? currently_sending_.begin()
                                           : currently_sending_.lower_bound(static_cast<int32_t>(send_cursor_));
        for (size_t visited = 0; visited < currently_sending_.size() && budget > 0; ++visited, ++it) {
            if (it == currently_sending_.end()) it = currently_sending_.begin();
            UdpMessageSend& message = it->second;
            if (message.unsent_chunks.empty()) continue;
            if (SendFirstChunk(message, now) == SendStep::stop_tick) return 0;
            send_cursor_ = static_cast<int64_t>(it->first) + 1;
            --budget;
            sent_any = true;
        }
        if (!sent_any) return budget;
    }
    return 0;
}

UdpGameChannel::SendStep UdpGameChannel::SendFirstChunk(UdpMessageSend& message, double now) {
    UdpSendChunk& chunk = message.unsent_chunks.front();
    auto result = game_client_->SendTo(chunk.chunk_data, game_ep_);
    if (!result.ok()) {
        // The chunk stays first in its queue: the peer needs every chunk. A full
        // buffer is the socket asking to wait, not an error worth a log line.
        if (result.outcome == engine::UdpSendOutcome::failed) listener_.LogError(result.error);
        return SendStep::stop_tick;
    }
    chunk.send_time = now;
    chunk.copied_at = now;
    chunk.spare_copies = 0;
    uint16_t index = chunk.chunk_id;
    message.chunks_awaiting_ACK.insert_or_assign(index, std::move(chunk));
    message.unsent_chunks.pop_front();
    return SendStep::sent;
}

void UdpGameChannel::ResendPhase(double now) {
    for (auto& [id, message] : currently_sending_) {
        for (auto it = message.chunks_awaiting_ACK.begin(); it != message.chunks_awaiting_ACK.end();) {
            UdpSendChunk& chunk = it->second;
            double wait = first_resend_ms + resend_step_ms * chunk.resend_attempts;
            if (now - chunk.send_time + clock_slack_ms < wait) {
                ++it;
                continue;
            }
            ++chunk.resend_attempts;
            message.unsent_chunks.push_back(std::move(chunk));
            it = message.chunks_awaiting_ACK.erase(it);
        }
    }
}

void UdpGameChannel::SpareCopyPhase(double now, int budget) {
    // The chunks that waited longest since their last copy, at most `budget`.
    std::vector<UdpSendChunk*> due;
    for (auto& [id, message] : currently_sending_) {
        for (auto& [index, chunk] : message.chunks_awaiting_ACK) {
            if (chunk.spare_copies < max_spare_copies && now - chunk.copied_at + clock_slack_ms >= spare_copy_gap_ms)
                due.push_back(&chunk);
        }
    }
    const auto longest_waiting = [](const UdpSendChunk* a, const UdpSendChunk* b) { return a->copied_at < b->copied_at; };
    const size_t count = std::min(due.size(), static_cast<size_t>(budget));
    std::partial_sort(due.begin(), due.begin() + static_cast<std::ptrdiff_t>(count), due.end(), longest_waiting);
    for (size_t i = 0; i < count; ++i) {
        UdpSendChunk& chunk = *due[i];
        auto result = game_client_->SendTo(chunk.chunk_data, game_ep_);
        if (!result.ok()) {
            if (result.outcome == engine::UdpSendOutcome::failed) listener_.LogError(result.error);
            return;
        }
        chunk.copied_at = now;
        ++chunk.spare_copies;
    }
}

void UdpGameChannel::ListenForGameMoves() {
    if (!running_) return;
    refused_in_pass_ = 0;
    first_refusal_.clear();
    ReadWaitingDatagrams();
    unhandled_.Flush(clock_() / 1000);
    // One line per pass, however many were refused: a flood must not become a
    // flood of log lines.
    if (refused_in_pass_ > 0) {
        listener_.LogError("refused " + std::to_string(refused_in_pass_) + " datagram(s) from the peer, the first: " +
                           first_refusal_);
    }
}

void UdpGameChannel::Refuse(std::string reason) {
    if (refused_in_pass_++ == 0) first_refusal_ = std::move(reason);
}

void UdpGameChannel::ReadWaitingDatagrams() {
    const uint64_t generation = generation_;
    while (true) {
        auto received = game_client_->Receive();
        if (!received) {
            listener_.LogError(received.error().message);
            return;
        }
        if (!received->has_value()) return;
        const engine::ReceivedDatagram& datagram = **received;
        // Only the peer fixed at the join is heard: anything else is dropped
        // unseen, unacknowledged and unlogged.
        if (datagram.source != game_ep_) continue;
        if (datagram.bytes.size() > max_datagram_size) {
            Refuse("a datagram of " + std::to_string(datagram.bytes.size()) + " bytes, over the " +
                   std::to_string(max_datagram_size) + " of the wire format");
            continue;
        }
        engine::Status handled = HandleDatagram(datagram.bytes);
        if (generation_ != generation) return;
        if (!handled) {
            // The datagrams still waiting are read in the next frame.
            unhandled_.Add(clock_() / 1000, handled.error().message);
            return;
        }
    }
}

engine::Status UdpGameChannel::HandleDatagram(std::span<const uint8_t> datagram) {
    if (datagram.empty()) return {};
    if (datagram[0] == static_cast<uint8_t>(UdpDatagramKind::lobby_text)) {
        // On the host: join requests still on their way when the join succeeded.
        listener_.LogEngine("Got SYNC command during gameplay");
        return {};
    }
    auto header = UdpChunkHeader::Read(datagram);
    if (!header) {
        return engine::Error{"game channel datagram of " + std::to_string(datagram.size()) +
                             " bytes is shorter than its 9-byte header"};
    }
    switch (header->kind) {
    case UdpDatagramKind::data: return HandleData(*header, datagram.subspan(UdpChunkHeader::size));
    case UdpDatagramKind::ack: HandleAck(*header); return {};
    default: return {};
    }
}

engine::Status UdpGameChannel::HandleData(const UdpChunkHeader& header, std::span<const uint8_t> payload) {
    if (header.chunk_index >= header.chunk_count) {
        return engine::Error{"chunk " + std::to_string(header.chunk_index) + " of message " +
                             std::to_string(header.message_id) + " is not below its chunk count " +
                             std::to_string(header.chunk_count)};
    }
    const uint64_t generation = generation_;
    auto it = currently_receiving_.find(header.message_id);
    if (it != currently_receiving_.end() && it->second.chunk_count != header.chunk_count) {
        return engine::Error{"chunk of message " + std::to_string(header.message_id) + " says " +
                             std::to_string(header.chunk_count) + " chunks, its first chunk said " +
                             std::to_string(it->second.chunk_count)};
    }
    const bool duplicate = it != currently_receiving_.end() && it->second.received_chunks.contains(header.chunk_index);
    if (!duplicate && !Admit(header, it == currently_receiving_.end(), payload.size())) return {};
    if (it == currently_receiving_.end()) {
        it = currently_receiving_.try_emplace(header.message_id).first;
        it->second.chunk_count = header.chunk_count;
        it->second.started_receiving_at = clock_();
    }
    UdpMessageReceive& record = it->second;
    std::optional<ByteArray> complete;
    auto [slot, is_new] = record.received_chunks.try_emplace(header.chunk_index);
    if (is_new) {
        slot->second.data.assign(payload.begin(), payload.end());
        record.total_bytes += payload.size();
        bytes_in_reception_ += payload.size();
        ++record.total_received;
        if (record.total_received == header.chunk_count) {
            complete = record.Concat();
            ForgetReceiving(it);
        }
    }
    // Every data chunk is acknowledged, duplicates too, and before its message
    // is handed over: the peer starts the next step of its order only on this
    // acknowledgement, so that step comes in later datagrams and is handed
    // over after this message however long the handler takes, and a slow
    // handler (a trade writing what it received) does not hold the peer up. A
    // body whose handler fails is acknowledged as well: it reached this device,
    // the failure is local and is reported here, and a resend would only fail
    // again.
    const engine::Status acked = SendAck(header);
    // Recorded before the handler runs: a copy that arrives while it runs, or
    // after it failed, is not handed over a second time.
    if (complete && RememberExecuted(header.message_id, clock_())) {
        const engine::Status delivered = Deliver(*complete);
        if (generation_ != generation) return {};
        if (acked) return delivered;
    }
    return acked;
}

bool UdpGameChannel::Admit(const UdpChunkHeader& header, bool new_message, size_t payload_bytes) {
    // A one-chunk message is delivered at once and never waits in reception.
    if (header.chunk_count == 1) return true;
    const std::string message = "message " + std::to_string(header.message_id);
    if (new_message && header.chunk_count > max_message_chunks) {
        Refuse(message + " claims " + std::to_string(header.chunk_count) + " chunks, over the " +
               std::to_string(max_message_chunks) + " of the largest body the game sends");
        return false;
    }
    if (new_message && currently_receiving_.size() >= max_messages_in_reception) {
        Refuse(message + " finds " + std::to_string(max_messages_in_reception) + " messages already in reception");
        return false;
    }
    if (payload_bytes > max_bytes_in_reception - bytes_in_reception_) {
        Refuse(message + " finds the reception full (" + std::to_string(bytes_in_reception_) + " bytes)");
        return false;
    }
    return true;
}

void UdpGameChannel::ForgetReceiving(std::map<int32_t, UdpMessageReceive>::iterator it) {
    bytes_in_reception_ -= it->second.total_bytes;
    currently_receiving_.erase(it);
}

bool UdpGameChannel::RememberExecuted(int32_t message_id, double now) {
    if (!recently_executed_messages_.try_emplace(message_id, RecentlyExecutedMessage{message_id, now}).second)
        return false;
    executed_order_.push_back({message_id, now});
    // Past the count the oldest id goes first; an entry whose id was forgotten
    // and remembered again since is no longer the map's and is only dropped.
    while (executed_order_.size() > max_remembered_messages) {
        const RecentlyExecutedMessage oldest = executed_order_.front();
        executed_order_.pop_front();
        auto found = recently_executed_messages_.find(oldest.message_id);
        if (found != recently_executed_messages_.end() && found->second.executed_at == oldest.executed_at)
            recently_executed_messages_.erase(found);
    }
    return true;
}

engine::Status UdpGameChannel::Deliver(std::span<const uint8_t> body) {
    try {
        engine::Status status = listener_.ProcessReceiveData(body);
        if (!status) return engine::Error{"received message not handled: " + status.error().message};
        return status;
    } catch (const std::exception& error) {
        return engine::Error{std::string("received message not handled: ") + error.what()};
    }
}

engine::Status UdpGameChannel::SendAck(const UdpChunkHeader& header) {
    ByteArray ack;
    UdpChunkHeader{UdpDatagramKind::ack, header.message_id, header.chunk_index, header.chunk_count}.AppendTo(ack);
    for (int copy = 0; copy < acks_per_chunk; ++copy) {
        auto result = game_client_->SendTo(ack, game_ep_);
        // A lost ack costs only a resend, which is acknowledged again.
        if (result.outcome == engine::UdpSendOutcome::failed) return engine::Error{result.error};
    }
    return {};
}

void UdpGameChannel::HandleAck(const UdpChunkHeader& header) {
    auto found = currently_sending_.find(header.message_id);
    if (found == currently_sending_.end()) return;
    UdpMessageSend& message = found->second;
    message.chunks_awaiting_ACK.erase(header.chunk_index);
    if (!message.WhollyAcknowledged()) return;
    currently_sending_.erase(found);
    // Every chunk acknowledged: the peer has handed the message over, so the
    // next ordered one may complete.
    FinishedOrdered(header.message_id);
}

void UdpGameChannel::MaintenenceLoop() {
    if (!running_) return;
    double now = clock_();
    if (now + clock_slack_ms < next_maintenance_at_) return;
    next_maintenance_at_ = now + maintenance_interval_ms;
    const uint64_t generation = generation_;
    if (listener_.JoinSucceeded()) {
        listener_.SendHeartbeat();
        if (generation_ != generation) return;
        if (now - heartbeat_started_ + clock_slack_ms >= heartbeat_timeout_ms) {
            listener_.HeartbeatTimeout();
            if (generation_ != generation) return;
        }
    }
    // An incomplete message is abandoned after 30 s; a delivered id is
    // forgotten after 30 s, so a copy arriving later is delivered again.
    const auto expired = [&](double since) { return now - since + clock_slack_ms >= record_lifetime_ms; };
    for (auto it = currently_receiving_.begin(); it != currently_receiving_.end();) {
        auto next = std::next(it);
        if (expired(it->second.started_receiving_at)) ForgetReceiving(it);
        it = next;
    }
    std::erase_if(recently_executed_messages_, [&](const auto& entry) { return expired(entry.second.executed_at); });
    while (!executed_order_.empty() && expired(executed_order_.front().executed_at)) executed_order_.pop_front();
}

}  // namespace zorbel
