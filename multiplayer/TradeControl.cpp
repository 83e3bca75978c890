// The lobby's calls, the dispatcher of the friend's messages, and the
// rounds of offers.
#include "multiplayer/TradeControl.h"

#include "core/SavedGridControl.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/AudioControl.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/TradePendingStore.h"
#include "multiplayer/UdpUtilities.h"

#include <algorithm>

namespace zorbel {

void TradeControl::Reflect(engine::TypeBuilder<TradeControl>& type) {
    type.Method("PressTradeWithFriendsInternet", &TradeControl::PressTradeWithFriendsInternet)
        .Method("PressTradeWithFriendsWifi", &TradeControl::PressTradeWithFriendsWifi)
        .Method("PressHomeOnPickAnimals", &TradeControl::PressHomeOnPickAnimals)
        .Method("PressAddRemoveOnPickAnimals", &TradeControl::PressAddRemoveOnPickAnimals)
        .Method("PressFinalizeOffer", &TradeControl::PressFinalizeOffer)
        .Method("PressCancelOnWaitingForOpponentSelection", &TradeControl::PressCancelOnWaitingForOpponentSelection)
        .Method("PressYesOnConfirmationWindow", &TradeControl::PressYesOnConfirmationWindow)
        .Method("PressNoOnConfirmationWindow", &TradeControl::PressNoOnConfirmationWindow);
}

void TradeControl::Init() {
    added_animals = {-1, -1, -1};
    FinishPendingCreatures();
}

int32_t TradeControl::NumAddedAnimals() const {
    return static_cast<int32_t>(std::count_if(added_animals.begin(), added_animals.end(), [](int32_t id) { return id != -1; }));
}

bool TradeControl::AddedAnimalsContains(int32_t check_id) const {
    return std::find(added_animals.begin(), added_animals.end(), check_id) != added_animals.end();
}

int32_t TradeControl::NumOtherShowing() const {
    return static_cast<int32_t>(std::count(other_showing_animal.begin(), other_showing_animal.end(), true));
}

// ---------------------------------------------------------------- the lobby's calls

void TradeControl::OnConnected() {
    round = 0;
    leaving_ = false;
    ResetVariables();
    other_showing_animal = {};
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX("trade_continue", 1, 1, 0);
    if (auto* popups = PopupController::Instance.get()) {
        const LobbyControl* lobby = LobbyControl::Instance.get();
        const bool host = lobby && lobby->is_host;
        const std::string body = PopupController::InsertOutsideText(
            TranslatedArena(host ? "PLAYER_NAME has joined you." : "You have joined PLAYER_NAME."), "PLAYER_NAME",
            lobby ? lobby->other_player_name : "");
        popups->ShowPopupOkay(TranslatedArena("JOIN GAME"), body, PopupController::popup_color::blue, {}, "OKAY");
    }
    DelayedShowPickAnimals(0.75f);
}

void TradeControl::OnTryToJoinSelf() {
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedArena("JOIN GAME"), TranslatedArena("You cannot join your own game!"),
                              PopupController::popup_color::lt_grey, {}, "OKAY");
    }
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
}

void TradeControl::OnOpponentLeft() {
    if (leaving_) return;
    leaving_ = true;
    // Creatures kept on disk are the player's now: the friend may already have deleted its copies.
    if (pending_kept && committed_round != round) FinishPendingCreatures();
    ShowTradeEnded(TranslatedTrade("Other player left"));
    ReturnToMenuFromTradeInProgress();
}

void TradeControl::ShowTradeEnded(const std::string& why) {
    auto* popups = PopupController::Instance.get();
    if (!popups) return;
    // Once this device has committed, the creatures have changed hands, whatever
    // the friend does next: saying it failed would be wrong.
    if (committed_ && committed_round != round) {
        popups->ShowPopupOkay(Translated("Success!"), TranslatedTrade("Trade Complete!"), PopupController::popup_color::blue,
                              {}, "OKAY");
        return;
    }
    popups->ShowPopupOkay(TranslatedTrade("Trade Ended"), why, PopupController::popup_color::lt_grey, {}, "OKAY");
}

void TradeControl::ProcessReceiveData(const PacketCollection& collection) {
    if (leaving_) return;
    // Each step of a trade is in the log, so that a trade cut short can be followed on both devices.
    engine::Debug::Log("Trade: received " + Described(collection));
    const std::string type = collection.GetString("type");
    if (type == "UpdateCreatureGraphic") {
        StartRoundFromFriend();
        ShowOtherCreatureGraphic(collection);
    } else if (type == "ClearCreatureGraphic") {
        StartRoundFromFriend();
        ClearOtherCreatureGraphic(collection.GetInt("index"));
    } else if (type == "AnimalSelectionComplete") {
        if (!AnswersThisRound(collection)) return;
        opponent_has_picked_creatures = true;
        if (i_have_picked_my_creatures && !in_confirmation_screen) ShowConfirmationScreen();
    } else if (type == "CancelAnimalSelection") {
        StartRoundFromFriend();
    } else if (type == "AcceptTrade") {
        OnAcceptTrade(collection);
    } else if (type == "CancelTrade") {
        OnCancelTrade();
    } else if (type == "TransferCreature") {
        OnTransferCreature(collection);
    } else if (type == "TransferAck") {
        OnTransferAck(collection);
    } else if (type == "TransferComplete") {
        OnTransferComplete(collection);
    } else if (type == "TradeAgain") {
        OnTradeAgain();
    } else if (type == "Leave") {
        OnLeave(collection);
    }
}

// ---------------------------------------------------------------- rounds and sending

// Which trade messages may overtake the ones sent before them.
// - The offers, refusals, rounds, "AnimalSelectionComplete" and "AcceptTrade"
//   keep their order: each round answers the one before it.
// - The three slots, sent one after another, make one step of the order: all
//   come after the "AcceptTrade" the friend must have taken first (a slot
//   before it is dropped), in any order among themselves.
// - The three acknowledgements make the next step: a friend holding one has
//   every slot of this device in hand and carries the trade out at once.
// - "Leave" comes after them: a friend told of the leave before it holds an
//   acknowledgement would save this device's creatures and keep its own too.
// - "TransferComplete" leaves only once every acknowledgement is in and is
//   counted by a flag, so it waits for nothing.
namespace {
UdpDelivery TradeDelivery(const PacketCollection& message) {
    const std::string type = message.GetString("type");
    if (type == "TransferComplete") return UdpDelivery::unordered;
    if ((type == "TransferCreature" || type == "TransferAck") && message.GetInt("index") > 0)
        return UdpDelivery::ordered_with_previous;
    return UdpDelivery::ordered;
}
}  // namespace

void TradeControl::Send(PacketCollection message) {
    UdpUtilities* channel = UdpUtilities::Instance.get();
    if (!channel) return;
    if (engine::Status sent = channel->SendData(message, TradeDelivery(message)); !sent) {
        LogError("ERROR: trade message \"" + message.GetString("type") + "\" not sent: " + sent.error().message);
        return;
    }
    engine::Debug::Log("Trade: sent " + Described(message));
}

std::string TradeControl::Described(const PacketCollection& message) {
    std::string text = "\"" + message.GetString("type") + "\"";
    if (message.collection.Find("index")) text += " " + std::to_string(message.GetInt("index"));
    return text;
}

PacketCollection TradeControl::RoundMessage(const char* type) const {
    PacketCollection message;
    message.AddString("type", type);
    message.AddInt("round", round);
    return message;
}

bool TradeControl::AnswersThisRound(const PacketCollection& collection) const {
    // An older game sends no round: its messages count as the current one.
    if (!collection.collection.Find("round")) return true;
    const int32_t answered = collection.GetInt("round");
    if (answered != round) {
        engine::Debug::Log("Trade: \"" + collection.GetString("type") + "\" of round " + std::to_string(answered) +
                           " ignored in round " + std::to_string(round));
    }
    return answered == round;
}

void TradeControl::StartRoundHere() {
    ++round;
    ResetRoundState();
}

void TradeControl::StartRoundFromFriend() {
    const bool committed = committed_ || committed_round == round;
    ++round;
    // After the commit only trading again or leaving follows.
    if (committed) return;
    if (pending_kept) {
        // Nothing may change once this device holds the friend's creatures.
        FailTrade(TranslatedTrade("The other player changed the trade while it was carried out."),
                  leave_reason::failed);
        return;
    }
    if (in_confirmation_screen) {
        OnTradeCancelled();
    } else if (i_have_picked_my_creatures) {
        Unfinalize();
    }
    ResetRoundState();
}

void TradeControl::ResetRoundState() {
    i_have_picked_my_creatures = false;
    opponent_has_picked_creatures = false;
    i_have_accepted_trade = false;
    opponent_has_accepted_trade = false;
    ResetTransfer();
}

void TradeControl::ResetTransfer() {
    trade_progress = 0;
    i_got_their_creature = {};
    they_got_my_creature = {};
    their_creature = {};
    i_am_complete = false;
    they_are_complete = false;
    transfer_started_ = false;
    committed_ = false;
    pending_kept = false;
}

void TradeControl::ResetVariables() {
    added_animals = {-1, -1, -1};
    ResetRoundState();
    in_confirmation_screen = false;
    i_want_to_trade_again = false;
    they_want_to_trade_again = false;
}

// ---------------------------------------------------------------- pending creatures

void TradeControl::FinishPendingCreatures() {
    if (!SavedGridControl::Instance) return;
    TradePendingStore(engine::World::Current().dataFolder()).DiscardUnkept();
    if (engine::Status saved = SavePendingCreatures(); !saved) {
        LogError("ERROR: the creatures received in a trade are not saved yet (kept for the next start): " +
                 saved.error().message);
    }
}

engine::Status TradeControl::SavePendingCreatures() {
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (!saved_grid) return engine::Error{"the game is not running"};
    ZORBEL_TRY_ASSIGN(auto saved, TradePendingStore(engine::World::Current().dataFolder()).FinishInto(saved_grid->saved_creatures));
    if (saved.empty()) return {};
    std::string ids;
    for (int32_t id : saved) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    engine::Debug::Log("Trade: saved the received creatures as " + ids);
    return {};
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::TradeControl);
ZORBEL_CALLABLE_CONTROLLER(zorbel::TradeControl);
