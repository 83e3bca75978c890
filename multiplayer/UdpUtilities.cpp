#include "multiplayer/UdpUtilities.h"

#include "content/ResultChecks.h"
#include "content/ContentControl.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "multiplayer/LobbyControl.h"

#include <climits>

namespace zorbel {

namespace {
// The channel refuses bodies over its cap, so the cap must take the largest
// bodies the game sends, built from content within the download caps: a trade
// slot (picture, two stats texts' worth of stats, video) and the friends
// match's three pictures and stats.
using Category = ContentControl::DownloadCategory;
constexpr size_t kStatsBytes = 2 * ContentControl::MaxBodyBytes(Category::Text);
constexpr size_t kPictureBytes = ContentControl::MaxBodyBytes(Category::Image);
constexpr size_t kEnvelopeBytes = 4096;  // keys, type tags, level and index fields
static_assert(UdpGameChannel::max_message_body >=
              kPictureBytes + kStatsBytes + kMaxVideoBytes + kEnvelopeBytes);
static_assert(UdpGameChannel::max_message_body >= 3 * (kPictureBytes + kStatsBytes) + kEnvelopeBytes);
}  // namespace

ENGINE_REGISTER_COMPONENT(UdpUtilities);

void UdpUtilities::Awake() {
    Instance = this;
    const engine::Clock* clock = &engine::World::Current().clock();
    // Stopwatches read this clock too: simulated time in tests.
    auto milliseconds = [clock] { return clock->realtimeSinceStartup() * 1000.0; };
    auto id_seed = static_cast<uint32_t>(engine::Random::Range(0, INT_MAX));
    channel_.emplace(*this, milliseconds, id_seed);
}

void UdpUtilities::StartSendReceiveGameData(engine::DatagramSocket& game_client, engine::Ipv4Endpoint game_ep) {
    // Messages queued while idle stay queued: the pump sends them now.
    StopRoutines();
    channel_->StartSendReceiveGameData(game_client, game_ep);
    listen_for_game_moves = StartRoutine(ListenForGameMoves());
    send_game_moves = StartRoutine(SendGameMoves());
    maintenence_loop = StartRoutine(MaintenenceLoop());
}

void UdpUtilities::EndAllRoutines() {
    StopRoutines();
    channel_->EndAllRoutines();
}

void UdpUtilities::StopRoutines() {
    // Stopping the routine that is running now is allowed: it ends at its
    // next wait, and the channel's generation check stops it touching state.
    StopRoutine(listen_for_game_moves);
    StopRoutine(send_game_moves);
    StopRoutine(maintenence_loop);
    listen_for_game_moves = {};
    send_game_moves = {};
    maintenence_loop = {};
}

engine::Status UdpUtilities::SendData(const PacketCollection& collection, UdpDelivery delivery) {
    return channel_->SendData(collection, delivery);
}

void UdpUtilities::GotHeartbeat() { channel_->GotHeartbeat(); }

// The channel's start ran the first receive pass already.
engine::Routine UdpUtilities::ListenForGameMoves() {
    while (true) {
        co_await engine::NextFrame();
        channel_->ListenForGameMoves();
    }
}

engine::Routine UdpUtilities::SendGameMoves() {
    while (true) {
        co_await engine::NextFrame();
        channel_->SendGameMoves();
    }
}

engine::Routine UdpUtilities::MaintenenceLoop() {
    while (true) {
        co_await engine::NextFrame();
        channel_->MaintenenceLoop();
    }
}

engine::Status UdpUtilities::ProcessReceiveData(std::span<const uint8_t> body) {
    // With no lobby there is no one to hand the message to: it is dropped.
    if (!LobbyControl::Instance) return {};
    return LobbyControl::Instance->ProcessReceiveData(body);
}

bool UdpUtilities::JoinSucceeded() const { return LobbyControl::Instance && LobbyControl::Instance->join_succeeded; }

void UdpUtilities::SendHeartbeat() {
    if (LobbyControl::Instance) LobbyControl::Instance->SendHeartbeat();
}

void UdpUtilities::HeartbeatTimeout() {
    if (LobbyControl::Instance) LobbyControl::Instance->HeartbeatTimeout();
}

// The game's error log listens to the engine log, so errors reach it from here.
void UdpUtilities::LogError(const std::string& text) { engine::Debug::LogError(text); }

void UdpUtilities::LogEngine(const std::string& text) { engine::Debug::Log(text); }

}  // namespace zorbel
