#pragma once
// Trading creatures with a friend on the local network: up to three saved
// creatures each way. Start-up binds its Instance and runs Init.
//
//   start screen --wifi--> join list --joined--> pick screen (both offers shown live)
//   pick --finalise--> waiting --friend final--> confirmation --both accept--> transfer
//   transfer (three slots each way, each acknowledged) --both complete--> commit
//   commit --> success: trade again (pick screen) or leave (menu)
//
// A trade moves the player's most valued data over a lossy link, so it is
// built to end with every creature on exactly one device, or at worst on
// both, never on neither:
// - Its messages go through the channel's ordered lane: each arrives after
//   every message sent before it.
// - Every change to either offer, a withdraw and a refusal start a new round
//   of offers on both devices (`round`, moved on by the sender when it sends
//   and by the friend when it receives), which clears both sides' final and
//   accepted flags and the transfer. The finalise, accept and transfer
//   messages carry the round they answer ("round"; a message without it, from
//   an older game, counts as the current round), and one that answers an
//   earlier round is ignored: an offer that changed after the friend accepted
//   is never carried out.
// - A received creature is checked (TradeCreatureChecks) before it is
//   acknowledged; a bad one ends the trade on both devices and nothing is kept.
// - Once the three slots are in they are written to disk as pending
//   (TradePendingStore) before any "TransferAck" goes out; from then this
//   device keeps them whatever follows and refuses nothing. The creatures
//   given away are deleted (durably: listed, then deleted) as soon as this
//   device keeps the friend's and the friend's first acknowledgement is in,
//   before this device's "TransferComplete": from there neither side can
//   undo the trade. Pending creatures are saved at the commit (both sides
//   complete), when the trade ends without one, or at the next start after a
//   crash.
// - What no order of steps can avoid: a device cut off from its friend after
//   the friend kept its creatures but before the friend's acknowledgement
//   came in cannot know the friend has them, so it keeps its own, and those
//   end on both devices. Nothing is ever on neither.
// - The commit runs once per round.
//
// By topic: TradeControl_Screens.cpp (the way in, the start screen and the
// ways back), TradeControl.cpp (the lobby's calls, the message dispatcher,
// rounds), TradeControl_Offer.cpp (the pick screen, the
// previews, finalise and withdraw), TradeControl_Transfer.cpp (confirmation,
// transfer, commit, trading again and leaving).
#include "core/AnimalImageStatsPair.h"
#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "multiplayer/PacketCollection.h"
#include "multiplayer/TradeCreatureChecks.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace zorbel {

class TradeControl : public engine::Component {
    ENGINE_COMPONENT(TradeControl, engine::Component)

public:
    static inline thread_local engine::Ref<TradeControl> Instance;

    static constexpr int32_t slots = 3;
    // Each of the six transfer events of a device (three slots in, three
    // acknowledgements in) moves the progress on by this much, to 99.
    static constexpr float progress_per_event = 16.5f;
    static constexpr int32_t preview_side = 128;

    static constexpr const char* center_window = "Trade - Center";
    static constexpr const char* pick_graphics_window = "Trade - Animal Pick Graphics";
    static constexpr const char* pick_buttons_window = "Trade - Animal Pick Buttons";
    static constexpr const char* confirmation_window = "Trade - Confirmation";
    static constexpr const char* waiting_window = "Friends - Waiting For Selection";

    // Start-up: creatures a trade kept pending when the game last stopped are saved now.
    void Init();

    // --- The offers.
    // The local offer: a saved creature's id per slot, -1 for an empty slot.
    std::array<int32_t, slots> added_animals{-1, -1, -1};
    // The friend's offer slot shows a creature (other_showing_animal0 to 2).
    std::array<bool, slots> other_showing_animal{};
    bool i_have_picked_my_creatures = false;
    bool opponent_has_picked_creatures = false;
    bool i_have_accepted_trade = false;
    bool opponent_has_accepted_trade = false;
    bool in_confirmation_screen = false;
    // The round of offers both devices are on (see above).
    int32_t round = 0;

    // --- The transfer, by slot (i_got_their_creature_0 to 2 and so on).
    float trade_progress = 0;
    std::array<bool, slots> i_got_their_creature{};
    std::array<bool, slots> they_got_my_creature{};
    // The friend's creatures as received and checked; none for an empty slot.
    std::array<std::optional<TradeCreature>, slots> their_creature;
    bool i_am_complete = false;
    bool they_are_complete = false;
    bool i_want_to_trade_again = false;
    bool they_want_to_trade_again = false;
    // The received creatures are on disk, and an acknowledgement may have gone out.
    bool pending_kept = false;
    // The round whose commit has run (-1 before any).
    int32_t committed_round = -1;

    engine::RoutineHandle delayed_show_waiting_for_selection;

    int32_t NumAddedAnimals() const;
    bool AddedAnimalsContains(int32_t check_id) const;
    int32_t NumOtherShowing() const;

    // The way in from the menu: the header, then the username screen while no
    // name is stored, else the start screen; the start screen, its two ways
    // to a friend and the ways back (TradeControl_Screens.cpp).
    void GotoTradeScreen(float delay);
    engine::Routine DelayedGotoTradeScreen(float delay);
    void ShowMainTradeScreen();
    void HideMainTradeScreen();
    void ExitTradeScreen();
    void PressTradeWithFriendsInternet();
    void PressTradeWithFriendsWifi();
    void ExitTradeWithFriends();
    void DelayedReturnToTradeScreen(float delay);
    void PressHomeOnPickAnimals();
    // What the menu's return tears down: the offer pick.
    void HideAnimalSelectEntirely();

    // --- The lobby's calls (TradeControl.cpp).
    void OnConnected();
    void OnTryToJoinSelf();
    void OnOpponentLeft();
    void ProcessReceiveData(const PacketCollection& collection);

    // --- The pick screen and the previews (TradeControl_Offer.cpp).
    void DelayedShowPickAnimals(float delay);
    void ShowCompanionSelectButtons();
    // The grid's sort button and search field in the trade's colours.
    void ShowSortButton();
    void RedrawBottomButtons();
    void RedrawAnimalSelectHeader();
    // A new order or search of the grid cleared its selection: the buttons, the
    // header and the local slots show the offer alone.
    void RedrawAfterSort();
    static std::string GetHeaderString(int32_t num_animals);
    static std::string GetNoneSelectedStr();
    static std::string GetCreaturesFullStr();
    void PressAddRemoveOnPickAnimals();
    void PressFinalizeOffer();
    void PressCancelOnWaitingForOpponentSelection();
    void BeginHideAnimalPickElementsAnimation(bool hide_upper_graphics, bool pop_sfx);
    void ReShowButtons(bool reset_breed_buttons);
    void EndDelayedShowWaitingForSelection();
    void ResetAllAnimalGraphics();
    void TrySendUpdateCreatureGraphic(int32_t index);
    void SendClearCreatureGraphic(int32_t index);
    void SendAnimalSelectionComplete();
    void SendCancelAnimalSelection();

    // --- Confirmation, transfer and commit (TradeControl_Transfer.cpp).
    void ShowConfirmationScreen();
    void PressYesOnConfirmationWindow();
    void PressNoOnConfirmationWindow();
    void OnTradeCancelled();
    void BeginSyncingCreatures();
    void FinalizeTrade();
    void PressYesOnTradeAgain();
    void PressNoOnTradeAgain();
    void TradeAgain();
    void ReturnToMenuFromTradeInProgress();
    void ResetVariables();

    // The saved creature of an offer slot with its video, checked as the
    // friend will check it; the error says why it cannot be traded.
    static engine::Result<TradeCreature> LoadOffered(int32_t save_id);

    static void Reflect(engine::TypeBuilder<TradeControl>& type);

private:
    // Rounds and sending (TradeControl.cpp).
    void Send(PacketCollection message);
    // A message's kind and slot, for the log.
    static std::string Described(const PacketCollection& message);
    PacketCollection RoundMessage(const char* type) const;
    bool AnswersThisRound(const PacketCollection& collection) const;
    // This device changed an offer, withdrew or refused: a new round.
    void StartRoundHere();
    // The friend did: a new round, and this side leaves its final or
    // accepted state for the pick screen.
    void StartRoundFromFriend();
    void ResetRoundState();
    void ResetTransfer();

    // The friend's previews (TradeControl_Offer.cpp).
    void ShowOtherCreatureGraphic(const PacketCollection& collection);
    void ClearOtherCreatureGraphic(int32_t index);
    void HidePartiallySelectedAnimals();
    // The friend's change pulled this side out of its final offer: back to the pick screen.
    void Unfinalize();
    // A slot's creature leaves the local offer, and the friend's preview of it.
    void RemoveFromOffer(int32_t slot);
    engine::GameObject* OfferSlot(bool self, int32_t index) const;
    engine::Routine DelayedShowWaitingForSelection();

    // The transfer (TradeControl_Transfer.cpp).
    // The player's own creature in `slot` cannot be read: it leaves the offer and the player is told.
    void RefuseUnreadableOffer(int32_t slot, const engine::Error& why);
    void OnAcceptTrade(const PacketCollection& collection);
    void OnCancelTrade();
    void OnTransferCreature(const PacketCollection& collection);
    void OnTransferAck(const PacketCollection& collection);
    void OnTransferComplete(const PacketCollection& collection);
    void OnTradeAgain();
    void OnLeave(const PacketCollection& collection);
    void KeepReceivedCreatures();
    void AddProgress();
    void TryCompleteTransfer(bool after_creature);
    // Once this device keeps the friend's creatures and the friend
    // acknowledged its own: saves what it received and deletes what it gave.
    void Commit();
    // Why a trade ended on the device that sends "Leave".
    enum class leave_reason {
        player_left,  // no reason sent, as older games send it
        refused,      // the sender deleted nothing of its offer and never will (it acknowledged nothing)
        failed,       // the commit failed: the sender may have saved and deleted some
    };
    // Ends the trade on both devices with a message: kept creatures are saved.
    void FailTrade(const std::string& body, leave_reason reason);
    void SendLeave(leave_reason reason);
    // The popup for a trade the friend ended: `why`, or its success once this device has committed.
    void ShowTradeEnded(const std::string& why);
    // Saves kept creatures now (and ends a cut-short deletion of given
    // ones); a failure leaves them for the next start.
    void FinishPendingCreatures();
    engine::Status SavePendingCreatures();
    // Ends the channel after `delay` (the last message goes out first), then
    // with `then_return_to_menu` hides the popup and returns to the menu.
    engine::Routine DelayedExitMatch(float delay, bool then_return_to_menu);

    engine::Routine DelayedReturnToTradeScreenRoutine(float delay);

    // The trade's three sends of its offer have gone out this round.
    bool transfer_started_ = false;
    // This round's commit ran: the given creatures are listed for deletion,
    // and the friend's "TransferComplete" only brings the success popup.
    bool committed_ = false;
    // The player left or the trade failed: nothing more is taken from the friend.
    bool leaving_ = false;
};

}  // namespace zorbel
