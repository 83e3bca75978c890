#include "multiplayer/PlayWithFriendsControl.h"

#include "battle/BattleController.h"
#include "core/LogError.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/UdpUtilities.h"

namespace zorbel {
namespace {

void Send(const PacketCollection& message) {
    UdpUtilities* channel = UdpUtilities::Instance.get();
    if (channel == nullptr) return;
    if (engine::Status sent = channel->SendData(message); !sent) {
        LogError("ERROR: could not send " + message.GetString("type") + ": " + sent.error().message);
    }
}

}  // namespace

void PlayWithFriendsControl::SendMove(int32_t creature_id, int32_t index,
                                      const std::map<std::string, std::string>& targets) {
    PacketCollection message;
    message.AddString("type", "Move");
    message.AddInt("creature_id", creature_id);
    message.AddInt("index", index);
    StringDict sent_targets;
    for (const auto& [position, slot] : targets) sent_targets.Set(position, slot);
    message.AddStringDict("targets", std::move(sent_targets));
    Send(message);
}

void PlayWithFriendsControl::SendLeave() {
    PacketCollection message;
    message.AddString("type", "Leave");
    Send(message);
}

bool PlayWithFriendsControl::ProcessReceiveData(const PacketCollection& collection) {
    const std::string type = collection.GetString("type");
    if (type == "Leave") {
        OnOpponentLeft();
        return true;
    }
    if (type != "Move") return false;
    BattleController* battle = BattleController::Instance.get();
    // Nothing is read into the mailbox that the battle cannot take now.
    if (battle == nullptr || !battle->friend_move_expected || move_received) {
        const char* why = battle == nullptr ? "no battle" : move_received ? "a second move" : "a move out of turn";
        if (battle) battle->EndOnDesync(std::string("the friend sent ") + why);
        else LogError(std::string("ERROR: desync: the friend sent a move with ") + why);
        return true;
    }
    move_creature_id = collection.GetInt("creature_id");
    move_index = collection.GetInt("index");
    move_targets.clear();
    for (const auto& [position, slot] : collection.GetStringDict("targets")) move_targets[position] = slot;
    move_received = true;
    return true;
}

void PlayWithFriendsControl::OnOpponentLeft() {
    const BattleController* battle = BattleController::Instance.get();
    ArenaControl* arena = ArenaControl::Instance.get();
    const bool ended = battle && battle->match_result != BattleController::match_result_::undefined;
    if (arena && !ended && !arena->opponent_left) arena->OpponentLeave();
    move_received = false;
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::PlayWithFriendsControl);
