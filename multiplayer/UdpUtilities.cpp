#include "multiplayer/UdpUtilities.h"

#include "multiplayer/LobbyControl.h"

namespace zorbel {

UdpUtilities::UdpUtilities(MillisecondClock clock, uint32_t id_seed) : channel_(*this, std::move(clock), id_seed) {
    Instance = this;
}

UdpUtilities::~UdpUtilities() {
    if (Instance == this) Instance = nullptr;
}

void UdpUtilities::Update() {
    channel_.ListenForGameMoves();
    channel_.SendGameMoves();
    channel_.MaintenenceLoop();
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

void UdpUtilities::LogError(const std::string& text) {
    if (error_sink) error_sink(text);
}

void UdpUtilities::LogEngine(const std::string& text) {
    if (engine_log_sink) engine_log_sink(text);
}

}  // namespace zorbel
