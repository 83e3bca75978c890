#pragma once
// The friends match over the local network.
// Start-up binds its Instance; the screens that own it fill it in.
//
// So far its battle side: the move relay. SendMove sends the local player's
// move; a received "Move" waits in the mailbox (move_received and the three
// move fields) until the battle's opponent turn takes it. The battle decides
// whether a move may arrive now (BattleController::friend_move_expected): one
// out of turn, or a second one before the first was taken, cannot be played
// and ends the match on this device.
#include "engine/scene/Component.h"
#include "multiplayer/PacketCollection.h"

#include <cstdint>
#include <map>
#include <string>

namespace zorbel {

class PlayWithFriendsControl : public engine::Component {
    ENGINE_COMPONENT(PlayWithFriendsControl, engine::Component)

public:
    static inline thread_local engine::Ref<PlayWithFriendsControl> Instance;

    // The arena background the host drew, sent in "BeginBattle".
    int32_t arena_clip_id = 0;

    // The mailbox of the friend's last "Move".
    bool move_received = false;
    int32_t move_creature_id = 0;
    int32_t move_index = 0;
    std::map<std::string, std::string> move_targets;

    void SendMove(int32_t creature_id, int32_t index, const std::map<std::string, std::string>& targets);
    // Tells the friend's device that this one ended the match.
    void SendLeave();
    // A message of the friends match from the game channel; false when it was not one of its own.
    bool ProcessReceiveData(const PacketCollection& collection);
    // The friend left: without a battle or before its outcome the arena shows it; a pending move is dropped.
    void OnOpponentLeft();
};

}  // namespace zorbel
