#pragma once
// The friends match over the local network: once the lobby has joined two
// devices, each sends its three fighters to the other, the host draws who
// moves first, the battle seed and the arena, and both start the same battle;
// then every move of the local player is relayed. Start-up binds its Instance.
//
// Each two-sided step is a pair of flags, one per side, set in either order:
//
//   joined --own pick--> i_have_picked_my_creatures     (sends "CombatantsSelectionComplete", "SyncCreatures")
//          --"CombatantsSelectionComplete"--> opponent_has_picked_creatures
//          --"SyncCreatures" decoded--> i_have_downloaded_their_creatures (sends "SyncComplete")
//          --"SyncComplete"--> opponent_has_downloaded_my_creatures
//   both downloaded: the host draws and sends "BeginBattle"; the joiner begins on it.
//
// A message is taken only in the step that expects it, and once; any other is
// ignored with a log. So that none is ignored for having overtaken another,
// every message but "Leave" is sent ordered on the channel, behind the lobby's
// "JoinSucceed"; and "SyncCreatures" also stands for the friend's pick, which
// a peer that keeps no order may have sent first and lost. Creatures that
// cannot fight end the match on both devices ("Leave"), as does a battle the
// arena refuses.
//
// The battle's side is the move mailbox: a received "Move" waits in
// move_received and the three move fields until the battle's opponent turn
// takes it. The battle decides whether a move may arrive now
// (ArenaBattle::ExpectsFriendMove): one out of turn, or a second one
// before the first was taken, cannot be played and ends the match.
//
// By topic: PlayWithFriendsControl.cpp (the lobby's callbacks, the pick and
// sync steps, the battle's start, leaving), PlayWithFriendsControl_Messages.cpp
// (building and reading the messages).
#include "core/AnimalImageStatsPair.h"
#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "multiplayer/PacketCollection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>

namespace zorbel {

class PlayWithFriendsControl : public engine::Component {
    ENGINE_COMPONENT(PlayWithFriendsControl, engine::Component)

public:
    static inline thread_local engine::Ref<PlayWithFriendsControl> Instance;

    static constexpr const char* waiting_window = "Friends - Waiting For Selection";
    // The pick opens this long after the join's popup.
    static constexpr float pick_delay = 0.75f;

    // The friend's player level, from "SyncCreatures".
    int32_t opponent_level = 1;
    // The host's draws, sent in "BeginBattle".
    bool host_goes_first = true;
    int32_t arena_clip_id = 0;

    // The mailbox of the friend's last "Move".
    bool move_received = false;
    int32_t move_creature_id = 0;
    int32_t move_index = 0;
    std::map<std::string, std::string> move_targets;

    // The two-sided steps of the pick, cleared at each join.
    bool i_have_picked_my_creatures = false;
    bool opponent_has_picked_creatures = false;
    bool i_have_downloaded_their_creatures = false;
    bool opponent_has_downloaded_my_creatures = false;
    engine::RoutineHandle delayed_show_waiting_for_selection;
    // From the join until the match ends (the friend left, or this device did).
    bool match_in_progress = false;
    // Set once the battle has begun on this device: no step of the pick is taken again.
    bool battle_begun = false;

    // --- The lobby's four callbacks.
    void OnConnected();
    // A message of the friends match from the game channel; false when it was not one of its kinds.
    bool ProcessReceiveData(const PacketCollection& collection);
    // The friend fell silent or left: without a battle or before its outcome the arena shows it; a pending move is dropped.
    void OnOpponentLeft();
    void OnTryToJoinSelf();

    // --- Called by the arena and the battle.
    // The arena's local-network button: the join list with this component's callbacks; `on_back` is its back button.
    void OpenJoinList(std::function<void()> on_back);
    void GotoCharacterSelect();
    // The three picked fighters are in ArenaControl::ally_0_data to ally_2_data.
    void PressGotAllFighters();
    void SendMove(int32_t creature_id, int32_t index, const std::map<std::string, std::string>& targets);
    void EndDelayedShowWaitingForSelection();
    // The player left the pick or the round-over screen; the arena ends the lobby's match right after.
    void GameInProgressEnded();
    void ShowSyncingCreatures();

    // --- The senders (PlayWithFriendsControl_Messages.cpp).
    void SendCombatantsSelectionComplete();
    void StartSendingCreatures(int32_t my_level, std::span<const uint8_t> animal_1_image, const CreatureStats& animal_1_stats,
                               std::span<const uint8_t> animal_2_image, const CreatureStats& animal_2_stats,
                               std::span<const uint8_t> animal_3_image, const CreatureStats& animal_3_stats);
    void SendSyncComplete();
    void SendBeginBattle();
    // Tells the friend's device that this one ended the match.
    void SendLeave();

    // Both devices have both teams: the battle starts from the shared draws.
    void BeginBattle();

    // The friend's fighter as received: its picture decoded when it can be
    // (a picture that cannot is logged and the fighter has none), its stats
    // checked as any opponent's and its "level" a whole number; the error says
    // why the creature cannot fight.
    static engine::Result<AnimalImageStatsPair> ReceivedFighter(std::span<const uint8_t> picture, CreatureStats stats);

private:
    void OnCombatantsSelectionComplete();
    void OnSyncCreatures(const PacketCollection& collection);
    void OnSyncComplete();
    void OnBeginBattle(const PacketCollection& collection);
    void OnMove(const PacketCollection& collection);
    void HostDraw();
    // This device cannot go on: the friend is told, the arena goes back to the menu with `why`.
    void EndMatch(const std::string& why);
    engine::Routine DelayedShowWaitingForSelection();
    engine::Routine EndChannelAfterGoodbye();
    engine::RoutineHandle end_channel_;
};

}  // namespace zorbel
