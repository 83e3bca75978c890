// From both offers final to the end of the trade: the confirmation, the
// transfer of the three slots each way, the commit, trading again and leaving.
#include "multiplayer/TradeControl.h"

#include "content/ResultChecks.h"
#include "core/MenuNavigation.h"
#include "core/SavedCreatureFiles.h"
#include "core/SavedGridControl.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/TradePendingStore.h"

#include <algorithm>
#include <vector>

namespace zorbel {
namespace {

// The reasons a "Leave" may carry. An older game sends none and ignores them.
constexpr const char* kRefusedReason = "refused";
// Sent when Commit fails. OnLeave discards kept creatures only for "refused", so after this reason
// they are saved instead.
constexpr const char* kFailedReason = "failed";

// Packs the stats for the "stats" entry of a "TransferCreature" message; DictToStats is its
// inverse on the receiving device.
StringDict StatsToDict(const CreatureStats& stats) {
    StringDict dict;
    for (const auto& [key, value] : stats) dict.Set(key, value);
    return dict;
}

// Copies whatever keys and values arrived without judging them. OnTransferCreature passes the
// result to CheckTradeCreature before it is used.
CreatureStats DictToStats(const StringDict& dict) {
    CreatureStats stats;
    for (const auto& [key, value] : dict) stats.Set(key, value);
    return stats;
}

// A missing window, child or text component is passed over, so callers need not test for them.
void SetChildText(engine::GameObject* window, const char* path, const std::string& text) {
    engine::GameObject* child = window ? window->Find(path) : nullptr;
    if (auto* label = child ? child->GetComponent<engine::Text>() : nullptr) label->SetText(text);
}

void GradientTo(const engine::Gradient& gradient) {
    if (auto* background = GradientController::Instance.get()) background->SetTargetGradient(gradient, 1, true);
}

// Counts creatures, not messages: a friend who offers one creature still sends a message for every
// slot, and the result is 1.
int32_t CountReceived(const std::array<std::optional<TradeCreature>, TradeControl::slots>& received) {
    int32_t count = 0;
    for (const auto& slot : received) count += slot ? 1 : 0;
    return count;
}

// The number is put in after translation, so each translation has to keep the word NUM.
std::string TooManySavesText() {
    std::string text = TranslatedTrade(
        "Cannot continue with trade - you would have more than the maximum allowed number of saves (NUM)!");
    engine::ReplaceAll(text, "NUM", std::to_string(kMaxSavedCreatures));
    return text;
}

}  // namespace

// Reads a saved creature's image, stats and video and puts them through the same check the
// friend's device applies on arrival, so a creature that would be refused there is found here
// first. The error texts are phrased to follow "cannot be traded: " in the log.
engine::Result<TradeCreature> TradeControl::LoadOffered(int32_t save_id) {
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (!saved_grid) return engine::Error{"the game is not running"};
    AnimalImageStatsPair saved = saved_grid->LoadSavedAnimal(std::to_string(save_id));
    if (saved.save_id == -1) return engine::Error{"its record cannot be read"};
    const auto video_path = saved_grid->saved_creatures.VideoPath(save_id);
    // A video larger than any the game keeps is not read whole.
    std::error_code size_error;
    // With an error code the size query reports failure without throwing. The code is tested
    // before the size, because a failed query returns the largest possible number and would be
    // reported as a video that is too large.
    const auto size = std::filesystem::file_size(video_path, size_error);
    if (size_error) return engine::Error{"its video cannot be read"};
    if (size > kMaxVideoBytes) return engine::Error{"its video is too large"};
    auto video = engine::ReadAllBytes(video_path);
    if (!video) return engine::Error{"its video cannot be read: " + video.error().message};
    ZORBEL_TRY_ASSIGN(auto checked, CheckTradeCreature(saved.mini_image_bytes, saved.stats, *video));
    // The check is given only the image, the stats and the video, so the id is filled in
    // afterwards.
    checked.creature.save_id = save_id;
    return checked;
}

// ---------------------------------------------------------------- confirmation

void TradeControl::ShowConfirmationScreen() {
    // Set before any window is needed, because OnAcceptTrade ignores the friend's acceptance while
    // this is false. Even if the window cannot be created, the acceptance is still recorded.
    in_confirmation_screen = true;
    EndDelayedShowWaitingForSelection();
    auto* windows = WindowControl::Instance.get();
    if (windows) windows->DestroyWindow(waiting_window);
    PlayPopupSound();
    if (!windows) return;
    windows->CreateWindow(confirmation_window, WindowControl::window_positioning::right_before_popup);
    engine::GameObject* window = windows->GetWindow(confirmation_window).get();
    if (!window) return;
    SetChildText(window, "popup/bg/Header/Text", TranslatedTrade("CONFIRMATION"));
    SetChildText(window, "popup/bg/Body", TranslatedTrade("Both of you have finalized your offers. Accept this trade?"));
    SetChildText(window, "popup/bg/Yes No Buttons/Yes Button/Text", Translated("YES"));
    SetChildText(window, "popup/bg/Yes No Buttons/No Button/Text", Translated("NO"));
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    if (engine::GameObject* bg = window->Find("popup/bg")) {
        if (auto* image = bg->GetComponent<engine::Image>()) image->color = scheme.popup_bg;
    }
    if (engine::GameObject* body = window->Find("popup/bg/Body")) {
        if (auto* text = body->GetComponent<engine::Text>()) text->color = scheme.popup_body_text;
    }
    if (engine::GameObject* header = window->Find("popup/bg/Header/Image")) {
        if (auto* image = header->GetComponent<engine::Image>()) {
            image->color = scheme.popup_header_bg_col;
            if (auto* popups = PopupController::Instance.get()) {
                // The header's colour and its sprite both come from the scheme, but the sprites
                // are held by the popup controller, so without it only the colour changes.
                const bool filled = scheme.popup_header_bg_style == ColorSchemeTemplate::popup_header_bg_style_t::filled;
                image->sprite = filled ? popups->spr_header_bg_filled : popups->spr_header_bg_outline;
            }
        }
    }
    GradientTo(scheme.trade_gradient_dark);
}

// Accepts the trade if both the number of saves and the offered files allow it. Whichever device
// accepts second starts the transfer from here; the other starts it in OnAcceptTrade.
void TradeControl::PressYesOnConfirmationWindow() {
    if (!in_confirmation_screen || i_have_accepted_trade) return;
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    auto* popups = PopupController::Instance.get();
    // What the player would own afterwards: with 10 saved, 2 offered and 3 shown by the friend, 10
    // - 2 + 3 = 11. Exactly the maximum is allowed. KeepReceivedCreatures counts again with what
    // really arrived.
    const int32_t total = (saved_grid ? saved_grid->NumSavedCreatures() : 0) - NumAddedAnimals() + NumOtherShowing();
    if (total > kMaxSavedCreatures) {
        // The cancel has to come before i_have_accepted_trade is set, since
        // PressNoOnConfirmationWindow does nothing once it is.
        PressNoOnConfirmationWindow();
        if (popups) {
            popups->ShowPopupOkay(TranslatedTrade("TRADE FAILED"), TooManySavesText(),
                                  PopupController::popup_color::lt_grey, {}, "OKAY");
        }
        return;
    }
    // The player hears of a creature that cannot go before anything is sent;
    // it leaves the offer, and the friend sees the trade refused.
    for (int32_t slot = 0; slot < slots; ++slot) {
        if (added_animals[slot] == -1) continue;
        // Loaded only to see that it can be; the result is dropped, and BeginSyncingCreatures
        // loads the creature again to send it.
        auto offered = LoadOffered(added_animals[slot]);
        if (offered) continue;
        // RefuseUnreadableOffer still reads the creature's id from the slot, so the cancel must
        // leave the offer in place.
        PressNoOnConfirmationWindow();
        return RefuseUnreadableOffer(slot, offered.error());
    }
    i_have_accepted_trade = true;
    // Goes out before BeginSyncingCreatures can send a creature. If messages arrive in the order
    // sent, the friend has started its own transfer by the time the first creature reaches it.
    Send(RoundMessage("AcceptTrade"));
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(confirmation_window);
    if (opponent_has_accepted_trade) {
        BeginSyncingCreatures();
    } else if (popups) {
        popups->ShowPopupProcessing(TranslatedTrade("Waiting for other player"), PopupController::popup_color::green);
    }
}

// Logs first, because the id is read from the slot that RemoveFromOffer then empties. Callers
// cancel the round beforehand; this only takes out the creature and tells the player.
void TradeControl::RefuseUnreadableOffer(int32_t slot, const engine::Error& why) {
    LogError("ERROR: saved creature " + std::to_string(added_animals[slot]) + " cannot be traded: " + why.message);
    RemoveFromOffer(slot);
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedTrade("TRADE FAILED"),
                              TranslatedTrade("One of your creatures cannot be traded: its files cannot be read. "
                                              "It was taken out of your offer."),
                              PopupController::popup_color::lt_grey, {}, "OKAY");
    }
}

// Does nothing after the player has accepted, so an acceptance cannot be taken back from this
// button. The message is built after StartRoundHere and so belongs to the new round, not to the
// cancelled one.
void TradeControl::PressNoOnConfirmationWindow() {
    if (!in_confirmation_screen || i_have_accepted_trade) return;
    PlaySfx("trade_cancel");
    OnTradeCancelled();
    StartRoundHere();
    Send(RoundMessage("CancelTrade"));
}

// The local half of a cancel, which sends nothing. The acceptance flag is read before
// ResetRoundState, as it decides whether a popup is open that has to be closed.
void TradeControl::OnTradeCancelled() {
    if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(confirmation_window);
    // The waiting or progress popup of an accepted offer goes with it.
    if (i_have_accepted_trade) {
        if (auto* popups = PopupController::Instance.get()) popups->HidePopupSimple();
    }
    ResetRoundState();
    ReShowButtons(false);
    GradientTo(ColorSchemeControl::Current().trade_gradient);
    in_confirmation_screen = false;
}

// An acceptance from another round, or one that comes while no confirmation is open, is dropped.
// If this player has not answered yet it is only remembered, and PressYesOnConfirmationWindow
// picks it up.
void TradeControl::OnAcceptTrade(const PacketCollection& collection) {
    if (!AnswersThisRound(collection) || !in_confirmation_screen) return;
    opponent_has_accepted_trade = true;
    if (i_have_accepted_trade) BeginSyncingCreatures();
}

void TradeControl::OnCancelTrade() {
    // Worked out before StartRoundFromFriend, which may change the values it reads. A round
    // already finished by FinalizeTrade does not count as confirming, so a late cancel brings up
    // no popup over the finished trade.
    const bool confirming = in_confirmation_screen && committed_round != round;
    StartRoundFromFriend();
    if (!confirming || leaving_) return;
    PlaySfx("trade_cancel");
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(Translated("TRADE"), TranslatedTrade("Other player cancelled the trade"),
                              PopupController::popup_color::lt_grey, {}, "OKAY");
    }
}

// ---------------------------------------------------------------- the transfer

void TradeControl::BeginSyncingCreatures() {
    // One transfer per round: a second call would send every creature again.
    if (transfer_started_) return;
    // An earlier trade's creatures still on disk are saved before new ones come.
    FinishPendingCreatures();
    std::array<std::optional<TradeCreature>, slots> offered;
    // All the offered creatures are loaded before the first is sent, so a file that fails in the
    // last slot still stops the trade with nothing given away.
    for (int32_t slot = 0; slot < slots; ++slot) {
        if (added_animals[slot] == -1) continue;
        auto loaded = LoadOffered(added_animals[slot]);
        if (!loaded) {
            // Its files went between the acceptance and now: nothing has been
            // sent, and the trade goes back to the pick screen on both devices.
            OnTradeCancelled();
            StartRoundHere();
            Send(RoundMessage("CancelTrade"));
            return RefuseUnreadableOffer(slot, loaded.error());
        }
        offered[slot] = std::move(*loaded);
    }
    // OnTransferCreature, OnTransferAck and OnTransferComplete ignore what arrives before this is
    // set.
    transfer_started_ = true;
    PlayPopupSound();
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupProcessing(TranslatedTrade("Trade In Progress (0%)"), PopupController::popup_color::green);
    }
    // An empty slot is sent too, with "exists" at 0, because the friend keeps nothing until it has
    // heard about every slot. An offer of one creature therefore still makes three messages.
    for (int32_t slot = 0; slot < slots; ++slot) {
        PacketCollection message;
        message.AddString("type", "TransferCreature");
        message.AddInt("index", slot);
        message.AddInt("exists", offered[slot] ? 1 : 0);
        if (offered[slot]) {
            message.AddByteArray("img_bytes", offered[slot]->creature.mini_image_bytes);
            message.AddStringDict("stats", StatsToDict(offered[slot]->creature.stats));
            // The video is moved into the message to spare a copy; the offer is not read again
            // after this.
            message.AddByteArray("vid_bytes", std::move(offered[slot]->video));
        }
        message.AddInt("round", round);
        Send(std::move(message));
    }
}

// Takes in one slot of the friend's offer. When the last slot arrives they are all written to disk
// together, so no slot is acknowledged while another is still outstanding.
void TradeControl::OnTransferCreature(const PacketCollection& collection) {
    if (!transfer_started_ || !AnswersThisRound(collection) || pending_kept) return;
    const int32_t index = collection.GetInt("index");
    // The index comes from the friend, so its range is tested before it is used on the arrays. A
    // slot that has already arrived is ignored, which keeps a repeat from replacing the creature
    // or adding progress twice.
    if (index < 0 || index >= slots || i_got_their_creature[index]) return;
    if (collection.GetInt("exists") == 1) {
        // Everything received is checked before it is stored. One bad creature fails the whole
        // trade, and as nothing has been acknowledged yet, both players keep what they had.
        auto checked = CheckTradeCreature(collection.GetByteArray("img_bytes"),
                                          DictToStats(collection.GetStringDict("stats")),
                                          collection.GetByteArray("vid_bytes"));
        if (!checked) {
            LogError("ERROR: the creature received in trade slot " + std::to_string(index) + " is refused: " +
                     checked.error().message);
            FailTrade(TranslatedTrade("A creature from the other player could not be checked. Nothing was traded."),
                      leave_reason::refused);
            return;
        }
        their_creature[index] = std::move(*checked);
    }
    // Set for an empty slot as well: it means the friend's answer for this slot is known, not that
    // a creature came.
    i_got_their_creature[index] = true;
    AddProgress();
    if (std::all_of(i_got_their_creature.begin(), i_got_their_creature.end(), [](bool got) { return got; })) {
        KeepReceivedCreatures();
        // Keeping the creatures, or the commit it leads to, can end in FailTrade; the trade is
        // then over and must not be completed.
        if (leaving_) return;
    }
    TryCompleteTransfer(true);
}

// Writes the friend's creatures to disk and only then acknowledges them. Each failure in here
// comes before the first acknowledgement, so the friend can still keep its own.
void TradeControl::KeepReceivedCreatures() {
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    // Counts the creatures that really came, not those the friend was showing. At the maximum,
    // giving 1 and receiving 2 makes one too many and is refused.
    const int32_t total = (saved_grid ? saved_grid->NumSavedCreatures() : 0) - NumAddedAnimals() + CountReceived(their_creature);
    if (total > kMaxSavedCreatures) return FailTrade(TooManySavesText(), leave_reason::refused);
    TradePendingStore pending(engine::World::Current().dataFolder());
    if (engine::Status kept = pending.Keep(their_creature); !kept) {
        LogError("ERROR: the creatures received in the trade cannot be written: " + kept.error().message);
        // A failed write may have left some of the creatures behind, so those are removed before
        // the trade is refused.
        pending.DiscardUnkept();
        return FailTrade(TranslatedTrade("The creatures could not be saved on this device. Nothing was traded."),
                         leave_reason::refused);
    }
    // From here the friend may delete what it gave: these are kept whatever
    // follows, and this device never refuses the trade.
    pending_kept = true;
    engine::Debug::Log("Trade: kept the received creatures on disk");
    // Empty slots are acknowledged too, since the friend's TryCompleteTransfer waits for every one
    // of them.
    for (int32_t slot = 0; slot < slots; ++slot) {
        PacketCollection ack = RoundMessage("TransferAck");
        ack.AddInt("index", slot);
        Send(std::move(ack));
    }
    // An acknowledgement that came first waited for this.
    Commit();
}

// The friend has this slot on its disk. Commit is tried at each acknowledgement, but it acts on
// the first that finds this device's own copies kept; later ones only move the progress on.
void TradeControl::OnTransferAck(const PacketCollection& collection) {
    if (!transfer_started_ || !AnswersThisRound(collection)) return;
    const int32_t index = collection.GetInt("index");
    if (index < 0 || index >= slots || they_got_my_creature[index]) return;
    they_got_my_creature[index] = true;
    AddProgress();
    Commit();
    if (leaving_) return;
    TryCompleteTransfer(false);
}

void TradeControl::Commit() {
    // The friend kept every slot before it acknowledged any, and once this
    // device keeps the friend's creatures it refuses nothing: from the first
    // acknowledgement neither side can undo the trade, so it is carried out
    // now, before this device's "TransferComplete". Waiting for the friend's
    // instead would leave a creature on both devices if this one stopped in
    // between: the friend would commit, and this device could no longer
    // refuse.
    const bool acknowledged = std::any_of(they_got_my_creature.begin(), they_got_my_creature.end(), [](bool got) { return got; });
    // Needs the friend's creatures on this disk and at least one acknowledgement, in whichever
    // order they come. That is why both KeepReceivedCreatures and OnTransferAck call it, and
    // committed_ keeps the second call from repeating the work.
    if (committed_ || !pending_kept || !acknowledged) return;
    std::vector<int32_t> given;
    for (int32_t id : added_animals) {
        // Slots with nothing offered hold -1, which must not get into the list of creatures to
        // delete.
        if (id != -1) given.push_back(id);
    }
    // Listed first, the given ones are deleted now or at the next start, whatever stops this device.
    if (engine::Status marked = TradePendingStore(engine::World::Current().dataFolder()).MarkGiven(given); !marked) {
        LogError("ERROR: the creatures given in the trade cannot be deleted: " + marked.error().message);
        // Nothing has been marked for deletion, so the given creatures stay. pending_kept is still
        // true, so FailTrade also saves the received ones.
        return FailTrade(TranslatedTrade("The trade could not be completed on this device. No creature was lost."),
                         leave_reason::failed);
    }
    // Set before the saving is tried: the given creatures are already listed, so even if the
    // saving fails the trade counts as committed and OnLeave cannot discard what was received.
    committed_ = true;
    engine::Debug::Log("Trade: committed: the given creatures are to be deleted");
    if (engine::Status saved = SavePendingCreatures(); !saved) {
        LogError("ERROR: the trade's commit failed: " + saved.error().message);
        return FailTrade(TranslatedTrade("The trade could not be completed on this device. No creature was lost."),
                         leave_reason::failed);
    }
    // Cleared only once the saving has worked, so a failure above leaves FailTrade with something
    // to finish.
    pending_kept = false;
    engine::Debug::Log("Trade: deleted the given creatures");
}

// Each slot moves the progress twice, once when the friend's creature arrives and once when this
// device's is acknowledged.
void TradeControl::AddProgress() {
    trade_progress += progress_per_event;
    auto* popups = PopupController::Instance.get();
    // Another popup may have taken the place of the progress one, and its header must not be
    // overwritten. The progress itself has already been counted.
    if (!popups || popups->curr_popup != PopupController::popup::processing || !popups->popup_header_text) return;
    std::string header = TranslatedTrade("Trade In Progress (0%)");
    // Starts from the 0% text each time, so a progress written as 50 gives "Trade In Progress
    // (50%)". Every 0 in the text is replaced, so a translation may hold no other.
    engine::ReplaceAll(header, "0", engine::FloatToString(trade_progress));
    popups->popup_header_text->SetText(header);
}

// Reports this side as done once it has committed and every slot is settled both ways. The
// argument only decides whether a line is logged; the trade goes the same way for both values.
void TradeControl::TryCompleteTransfer(bool after_creature) {
    if (i_am_complete || !committed_) return;
    const auto all = [](const std::array<bool, slots>& flags) {
        return std::all_of(flags.begin(), flags.end(), [](bool set) { return set; });
    };
    if (!all(i_got_their_creature) || !all(they_got_my_creature)) return;
    i_am_complete = true;
    Send(RoundMessage("TransferComplete"));
    if (after_creature) {
        engine::Debug::Log(std::string("Sent TransferComplete (they_are_complete=") +
                           (they_are_complete ? "True" : "False") + ")");
    }
    // The friend's message may have come first; if not, OnTransferComplete ends the trade when it
    // does.
    if (they_are_complete) FinalizeTrade();
}

void TradeControl::OnTransferComplete(const PacketCollection& collection) {
    if (!transfer_started_ || !AnswersThisRound(collection)) return;
    // Remembered even if this device is still busy, because the friend sends it once and
    // TryCompleteTransfer looks for it later.
    they_are_complete = true;
    if (i_am_complete) FinalizeTrade();
}

// ---------------------------------------------------------------- the commit

void TradeControl::FinalizeTrade() {
    // Ends each round once, so the sound and the question cannot come twice. OnCancelTrade also
    // reads committed_round to tell a finished round from an open one.
    if (committed_round == round) return;
    committed_round = round;
    engine::Debug::Log("Trade: complete on both devices");
    PlaySfx("trade_complete");
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupYesNo(Translated("Success!"),
                               TranslatedTrade("Trade Complete! Would you like to trade more animals with the same person?"),
                               Translated("YES"), Translated("NO"), PopupController::popup_color::blue,
                               [this] { PressYesOnTradeAgain(); }, [this] { PressNoOnTradeAgain(); });
    }
    GradientTo(ColorSchemeControl::Current().trade_gradient);
}

// A player who simply leaves sends no reason at all, and OnLeave takes an empty one to mean just
// that.
void TradeControl::SendLeave(leave_reason reason) {
    PacketCollection leave;
    leave.AddString("type", "Leave");
    if (reason == leave_reason::refused) leave.AddString("reason", kRefusedReason);
    if (reason == leave_reason::failed) leave.AddString("reason", kFailedReason);
    Send(std::move(leave));
}

// Ends the trade from this side, once. Kept creatures are finished before the return to the menu
// resets the trade's variables. When the reason is a refusal nothing has been kept yet, so there
// is nothing to finish.
void TradeControl::FailTrade(const std::string& body, leave_reason reason) {
    if (leaving_) return;
    leaving_ = true;
    if (pending_kept) FinishPendingCreatures();
    SendLeave(reason);
    ReturnToMenuFromTradeInProgress();
    PlayPopupSound();
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedTrade("TRADE FAILED"), body, PopupController::popup_color::lt_grey, {}, "OKAY");
    }
    // The "Leave" goes out before the channel ends.
    StartRoutine(DelayedExitMatch(1, false));
}

// ---------------------------------------------------------------- trading again and leaving

void TradeControl::PressYesOnTradeAgain() {
    // The friend may have left while the question was open, and then there is nobody to ask.
    if (leaving_) return;
    i_want_to_trade_again = true;
    Send(RoundMessage("TradeAgain"));
    // Whoever answers second starts the new round at once; the first waits here until OnTradeAgain
    // runs.
    if (they_want_to_trade_again) {
        TradeAgain();
    } else if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupProcessing(TranslatedTrade("Waiting for other player"), PopupController::popup_color::green);
    }
}

void TradeControl::OnTradeAgain() {
    they_want_to_trade_again = true;
    if (i_want_to_trade_again) TradeAgain();
}

// Sets the trade back to an empty pick over the same connection, with no return to the lobby.
void TradeControl::TradeAgain() {
    if (auto* popups = PopupController::Instance.get()) popups->HidePopupSimple();
    // Both devices come here once: the new trade is a new round on both.
    ++round;
    ResetVariables();
    ResetAllAnimalGraphics();
    // The grid holds the received creatures now, and no longer the given ones.
    if (SavedGridControl* saved_grid = SavedGridControl::Instance.get()) {
        saved_grid->ClearSavedAnimals();
        saved_grid->LoadListOfSavedCreatures(SavedGridControl::load_saved_context::initial_load);
    }
    ReShowButtons(true);
}

// The menu is not shown yet: the processing popup stays up for the second that the "Leave" is
// given to go out.
void TradeControl::PressNoOnTradeAgain() {
    if (leaving_) return;
    leaving_ = true;
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupProcessing(TranslatedTrade("Leaving"), PopupController::popup_color::lt_grey);
    }
    SendLeave(leave_reason::player_left);
    StartRoutine(DelayedExitMatch(1, true));
}

// Both ways of leaving end the channel here. FailTrade passes false because it is already on its
// way to the menu and its popup has to stay; PressNoOnTradeAgain passes true to have its "Leaving"
// popup closed and the menu opened.
engine::Routine TradeControl::DelayedExitMatch(float delay, bool then_return_to_menu) {
    co_await engine::Wait(delay);
    if (then_return_to_menu) {
        if (auto* popups = PopupController::Instance.get()) popups->HidePopupSimple();
    }
    if (auto* lobby = LobbyControl::Instance.get()) lobby->ExitMatch();
    if (then_return_to_menu) ReturnToMenuFromTradeInProgress();
}

// The friend has ended the trade, so what happens to the kept creatures depends on whether it can
// still have its own. After a refusal they are discarded; otherwise the friend may already have
// deleted what it gave, and they are saved.
void TradeControl::OnLeave(const PacketCollection& collection) {
    leaving_ = true;
    const std::string reason = collection.GetString("reason");
    // A friend that acknowledged this device's creatures cannot have refused.
    if (pending_kept && reason == kRefusedReason && !committed_) {
        // The friend acknowledged nothing, so it keeps every creature it offered.
        TradePendingStore pending(engine::World::Current().dataFolder());
        // A failed removal is only logged, as the trade ends here in either case.
        if (engine::Status discarded = pending.Discard(); !discarded) {
            LogError("ERROR: the trade's pending creatures cannot be removed: " + discarded.error().message);
        }
        pending_kept = false;
    } else if (pending_kept) {
        FinishPendingCreatures();
    }
    // Any reason at all counts as a failure, even one this game does not know.
    const bool failed = !reason.empty();
    ShowTradeEnded(failed ? TranslatedTrade("The trade failed on the other player's device.")
                          : TranslatedTrade("Other player left"));
    // Nothing is left to send, so the channel ends at once, without the delay DelayedExitMatch
    // gives a "Leave".
    if (auto* lobby = LobbyControl::Instance.get()) lobby->ExitMatch();
    ReturnToMenuFromTradeInProgress();
}

// The common end of a failed, declined or abandoned trade. It resets the trade's variables, so
// callers settle the kept creatures before they call it.
void TradeControl::ReturnToMenuFromTradeInProgress() {
    ResetVariables();
    EndDelayedShowWaitingForSelection();
    if (auto* windows = WindowControl::Instance.get()) {
        windows->DestroyWindow(waiting_window);
        windows->DestroyWindow(confirmation_window);
    }
    BeginHideAnimalPickElementsAnimation(true, true);
    // The menu's own gradient replaces the trade's, which would otherwise stay behind the menu.
    if (auto* background = GradientController::Instance.get()) background->SetTargetGradientMenu();
    GoBackToMenu(1.75f);
}

// These paths are written out again in ShowConfirmationScreen, so a child that is renamed has to
// be changed in both places. SetChildText passes over a missing child in silence, and this list is
// what names the children it expects.
ZORBEL_ASSET_CONTRACT(TradeConfirmation) {
    contract.Window(TradeControl::confirmation_window,
                    {.children = {{"popup/bg", "Image"}, {"popup/bg/Header/Text", "Text"}, {"popup/bg/Header/Image", "Image"},
                                  {"popup/bg/Body", "Text"}, {"popup/bg/Yes No Buttons/Yes Button", "Button"},
                                  {"popup/bg/Yes No Buttons/Yes Button/Text", "Text"},
                                  {"popup/bg/Yes No Buttons/No Button", "Button"},
                                  {"popup/bg/Yes No Buttons/No Button/Text", "Text"}}});
    for (const char* sound : {"trade_continue", "trade_cancel", "trade_complete"}) {
        contract.Asset(std::string("Assets/SFX_loadable/") + sound + ".mp3");
    }
}

}  // namespace zorbel
