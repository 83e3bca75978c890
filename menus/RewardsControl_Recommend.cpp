// The recommendation exchange between two devices of the local network.
//
// Each device runs one exchange as a state machine: a message is taken only
// in the stage that awaits it, and only once; anything else is logged and
// changes nothing, so a repeated, late or forged message can neither pay a
// token nor rewrite who recommended whom.
//
//   host:   connected --"Please Send History"--> awaiting_history
//           awaiting_history --"History"--> picking (neither has a recommender)
//                                       --> "Resolve" sent, paid, awaiting_echo
//                                       --> "Fail" (both have one), finished
//           picking --a choice--> "Resolve" sent, paid, awaiting_echo
//           awaiting_echo --"Resolve_Echo" of the value sent--> finished
//   joiner: connected (or the host's first message, which may overtake the
//           join's answer) --"Please Send History"--> "History" sent, awaiting_resolve
//           awaiting_resolve --"Resolve"--> paid, "Resolve_Echo" sent, finished
//           awaiting_resolve --GO BACK on the wait--> "Fail" 0 sent, finished
//   either: "Fail" before payment --> finished
//
// The host pays when it sends "Resolve", the joiner when it receives it: a
// joiner that leaves after acknowledging the history leaves no one unpaid.
#include "menus/RewardsControl.h"

#include "core/RewardTokens.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "framework/AudioControl.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/SavePrefs.h"
#include "framework/TranslationControl.h"
#include "menus/MenuController.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/UdpUtilities.h"

namespace zorbel {
namespace {

constexpr const char* kWhoRecommendedMe = "player_who_recommended_me";
constexpr const char* kIRecommended = "player_I_recommended_i";
constexpr const char* kNumberIRecommended = "n_players_I_have_recommended";
constexpr const char* kRecommenderToken = "got_recommender_token";
// A "Fail" that is none of the history conflicts: the sender stopped waiting
// for its friend's choice. A peer that knows only the conflicts returns to its
// menu on it, as on any code it does not know.
constexpr int32_t kFailureGaveUp = 0;

std::string FriendName() {
    const LobbyControl* lobby = LobbyControl::Instance.get();
    return lobby ? lobby->other_player_name : "???";
}

void PopupSound() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
}

void BackToMenu() {
    if (auto* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    if (auto* menu = MenuController::Instance.get()) menu->DelayedReturnToMenu(1);
}

void EndChannel() {
    if (auto* lobby = LobbyControl::Instance.get()) lobby->ExitMatch();
}

void Send(const PacketCollection& message) {
    UdpUtilities* channel = UdpUtilities::Instance.get();
    if (!channel) return LogError("ERROR: recommendation: no game channel to send \"" + message.GetString("type") + "\"");
    if (engine::Status sent = channel->SendData(message); !sent) {
        LogError("ERROR: recommendation: cannot send \"" + message.GetString("type") + "\": " + sent.error().message);
    }
}

PacketCollection Message(const char* type) {
    PacketCollection message;
    message.AddString("type", type);
    return message;
}

// The one who recommended is recorded on both devices, with opposite roles.
void RecordRecommendation(bool i_recommended, const std::string& friend_name) {
    auto& prefs = engine::Prefs();
    if (i_recommended) {
        prefs.SetString(kIRecommended, friend_name);
        prefs.SetInt(kNumberIRecommended, prefs.GetInt(kNumberIRecommended, 0) + 1);
    } else {
        prefs.SetString(kWhoRecommendedMe, friend_name);
    }
}

}  // namespace

void RewardsControl::ReflectRecommendation(engine::TypeBuilder<RewardsControl>& type) {
    type.Method("ClickedRecommendation", &RewardsControl::ClickedRecommendation)
        .Method("ClickedSendRecieve", &RewardsControl::ClickedSendRecieve)
        .Method("ExitSendReceiveScreen", &RewardsControl::ExitSendReceiveScreen)
        .Method("PressIRecommended", &RewardsControl::PressIRecommended)
        .Method("PressTheyRecommended", &RewardsControl::PressTheyRecommended);
}

// ------------------------------------------------------------ entry

void RewardsControl::ClickedRecommendation() {
    if (engine::Prefs().GetInt(kRecommenderToken, 0) == 1) return ShowTokenAlreadyUnlocked();
    PopupSound();
    const std::string icon = PopupController::GetRewardTokenEmoji();
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupRewardSendReceiveAsk(
            TranslatedRewards("UNLOCK TOKENS"),
            TranslatedRewards("If you recommend Zorbel to a friend, both you <b>AND YOUR FRIEND</b> will receive 1 Unlock Token each!") +
                " " + icon + icon,
            PopupController::popup_color::lt_grey, nullptr);
    }
}

void RewardsControl::ClickedSendRecieve() {
    if (auto* popups = PopupController::Instance.get()) popups->HidePopupSimple();
    DestroyRewardsScreen();
    recommendation = recommendation_stage::listing;
    wait_for_other_player_to_quit = false;
    LobbyControl* lobby = LobbyControl::Instance.get();
    if (!lobby) return LogError("ERROR: recommendation: the lobby is not bound");
    lobby->DelayedShowJoinList(
        0.75f, Translated("SEND/RECEIVE RECOMMENDATION"), header_text_col_t::dark_header_text,
        [this] { ExitSendReceiveScreen(); }, MenuController::menu_button_text_col_t::legacy_yellow,
        TranslatedRewards("First, get your friend to download Zorbel. Next, both of you must be connected to the same "
                          "WiFi network and stay on this screen."),
        engine::Color::white(), JoinablePlayer::GameType::RECOMMENDATION, [this] { OnConnected(); },
        [this] { OnOpponentLeft(); }, [this](PacketCollection& collection) { ProcessReceiveData(collection); },
        [this] { OnTryToJoinSelf(); });
}

void RewardsControl::ExitSendReceiveScreen() {
    recommendation = recommendation_stage::none;
    if (auto* lobby = LobbyControl::Instance.get()) {
        lobby->ExitSearchScreen();
        lobby->EndBroadcasting(true, true);
    }
    StartRoutine(GotoRewardsScreen(0.75f));
}

void RewardsControl::OnTryToJoinSelf() {
    PopupSound();
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedRewards("RECOMMENDATION"), TranslatedRewards("You cannot recommend the game to yourself!"),
                              PopupController::popup_color::lt_grey, nullptr, "OKAY");
    }
}

// ------------------------------------------------------------ the exchange

void RewardsControl::OnConnected() {
    const LobbyControl* lobby = LobbyControl::Instance.get();
    const bool joiner = !lobby || !lobby->is_host;
    // The host's first message came before its "JoinSucceed" and began this side already.
    if (joiner && recommendation != recommendation_stage::listing && recommendation != recommendation_stage::none) return;
    if (recommendation != recommendation_stage::listing) {
        return LogError("ERROR: recommendation: a join arrived with no exchange waiting for one");
    }
    if (joiner) {
        recommendation = recommendation_stage::joiner_awaiting_history_request;
        return;
    }
    const std::string name = FriendName();
    auto& prefs = engine::Prefs();
    if (prefs.GetInt(kNumberIRecommended, 0) > 0 && prefs.GetString(kIRecommended) == name) return FailExchange(1);
    if (prefs.GetString(kWhoRecommendedMe) == name) return FailExchange(2);
    Send(Message("Please Send History"));
    recommendation = recommendation_stage::host_awaiting_history;
}

void RewardsControl::FailExchange(int32_t failure_code) {
    ShowFailure(failure_code);
    wait_for_other_player_to_quit = true;
    SendFail(failure_code);
    recommendation = recommendation_stage::finished;
}

bool RewardsControl::TakeInStage(const std::string& type, recommendation_stage expected) {
    if (recommendation == expected) return true;
    LogError("ERROR: recommendation: \"" + type + "\" arrived out of turn and was ignored");
    return false;
}

void RewardsControl::ProcessReceiveData(PacketCollection& collection) {
    // The channel keeps no order, so the host's first message can overtake its
    // "JoinSucceed". While the list is up only the host being joined can reach
    // this device (a host's channel opens with its own OnConnected), so its
    // message begins the joiner's side.
    if (recommendation == recommendation_stage::listing) recommendation = recommendation_stage::joiner_awaiting_history_request;
    const std::string type = collection.GetString("type");
    if (type == "Please Send History") {
        if (!TakeInStage(type, recommendation_stage::joiner_awaiting_history_request)) return;
        PacketCollection history = Message("History");
        history.AddBool("already_recommended", !engine::Prefs().GetString(kWhoRecommendedMe).empty());
        Send(history);
        recommendation = recommendation_stage::joiner_awaiting_resolve;
        showed_waiting_screen = false;
    } else if (type == "History") {
        if (!TakeInStage(type, recommendation_stage::host_awaiting_history)) return;
        const bool joiner_has_recommender = collection.GetBool("already_recommended");
        const bool host_has_recommender = !engine::Prefs().GetString(kWhoRecommendedMe).empty();
        if (joiner_has_recommender && host_has_recommender) return FailExchange(3);
        if (host_has_recommender) return SendResolve(true);
        if (joiner_has_recommender) return SendResolve(false);
        PopupSound();
        if (auto* popups = PopupController::Instance.get()) popups->ShowPopupRewardPickWho(FriendName());
        Send(Message("Show Waiting Screen"));
        recommendation = recommendation_stage::host_picking;
    } else if (type == "Show Waiting Screen") {
        if (!TakeInStage(type, recommendation_stage::joiner_awaiting_resolve)) return;
        if (std::exchange(showed_waiting_screen, true)) return LogError("ERROR: recommendation: \"" + type + "\" came twice");
        if (auto* popups = PopupController::Instance.get()) {
            popups->ShowPopupRewardLoading(
                PopupController::InsertOutsideText(TranslatedRewards("Waiting for PLAYER_NAME to make a decision"),
                                                   "PLAYER_NAME", FriendName()),
                [this] { GiveUpWaiting(); });
        }
    } else if (type == "Resolve") {
        if (!TakeInStage(type, recommendation_stage::joiner_awaiting_resolve)) return;
        const bool host_recommended = collection.GetBool("I_recommended");
        recommendation = recommendation_stage::finished;
        RecordRecommendation(!host_recommended, FriendName());
        wait_for_other_player_to_quit = true;
        ReceiveRecommenderToken();
        SendResolveEcho(host_recommended);
    } else if (type == "Resolve_Echo") {
        if (!TakeInStage(type, recommendation_stage::host_awaiting_echo)) return;
        if (collection.GetBool("I_recommended") != sent_i_recommended) {
            return LogError("ERROR: recommendation: \"Resolve_Echo\" does not echo the \"Resolve\" sent; ignored");
        }
        recommendation = recommendation_stage::finished;
        ShowRecommenderTokenReceived();
        EndChannel();
    } else if (type == "Fail") {
        // Only before this device paid: a failure cannot take back a settled exchange.
        const bool before_payment = recommendation == recommendation_stage::host_awaiting_history ||
                                    recommendation == recommendation_stage::host_picking ||
                                    recommendation == recommendation_stage::joiner_awaiting_history_request ||
                                    recommendation == recommendation_stage::joiner_awaiting_resolve;
        if (!before_payment) return LogError("ERROR: recommendation: \"Fail\" arrived out of turn and was ignored");
        recommendation = recommendation_stage::finished;
        int32_t code = collection.GetInt("failure_code");
        if (code == 1 || code == 2) code = 3 - code;  // the sender's point of view turned into ours
        ShowFailure(code);
        EndChannel();
    }
}

// The joiner stops waiting for the host's choice. The host hears of it before
// it can pay, so neither is paid; this device then expects it to go quiet.
void RewardsControl::GiveUpWaiting() {
    if (!TakeInStage("GO BACK", recommendation_stage::joiner_awaiting_resolve)) return;
    recommendation = recommendation_stage::finished;
    wait_for_other_player_to_quit = true;
    SendFail(kFailureGaveUp);
    BackToMenu();
}

void RewardsControl::PressIRecommended() { ResolveByChoice(true); }
void RewardsControl::PressTheyRecommended() { ResolveByChoice(false); }

void RewardsControl::ResolveByChoice(bool i_recommended) {
    if (!TakeInStage(i_recommended ? "I recommend" : "They recommend", recommendation_stage::host_picking)) return;
    if (auto* popups = PopupController::Instance.get()) popups->ShowPopupRewardLoading("Receiving Reward");
    SendResolve(i_recommended);
}

void RewardsControl::OnOpponentLeft() {
    if (std::exchange(wait_for_other_player_to_quit, false)) return;
    const bool host_paid = recommendation == recommendation_stage::host_awaiting_echo;
    recommendation = recommendation_stage::finished;
    // The host was paid with its "Resolve": the token is shown however the friend left.
    if (host_paid) return ShowRecommenderTokenReceived();
    PopupSound();
    ShowFriendLeft();
    BackToMenu();
}

void RewardsControl::ShowFriendLeft() {
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(Translated("ERROR"), TranslatedRewards("Other player left midway through recommendation"),
                              PopupController::popup_color::lt_grey, nullptr, "OKAY");
    }
}

// ------------------------------------------------------------ messages

void RewardsControl::SendFail(int32_t failure_code) {
    PacketCollection fail = Message("Fail");
    fail.AddInt("failure_code", failure_code);
    Send(fail);
}

void RewardsControl::SendResolve(bool I_recommended) {
    sent_i_recommended = I_recommended;
    recommendation = recommendation_stage::host_awaiting_echo;
    RecordRecommendation(I_recommended, FriendName());
    PayRecommenderToken();
    PacketCollection resolve = Message("Resolve");
    resolve.AddBool("I_recommended", I_recommended);
    Send(resolve);
}

void RewardsControl::SendResolveEcho(bool I_recommended) {
    PacketCollection echo = Message("Resolve_Echo");
    echo.AddBool("I_recommended", I_recommended);
    Send(echo);
}

// ------------------------------------------------------------ outcomes

void RewardsControl::PayRecommenderToken() {
    PayUnlockTokenOnce(kRecommenderToken);
    // What the friend now holds as settled must outlive a crash here.
    SavePrefs("the recommendation");
}

void RewardsControl::ShowRecommenderTokenReceived() {
    if (auto* popups = PopupController::Instance.get()) popups->ShowPopupRewardSuccess();
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySFX("reveal3", 1, 0.85f, 0);
    BackToMenu();
}

void RewardsControl::ReceiveRecommenderToken() {
    PayRecommenderToken();
    ShowRecommenderTokenReceived();
}

void RewardsControl::ShowFailure(int32_t code) {
    PopupSound();
    const char* reason = code == 3   ? "Both of you have already had someone recommend Zorbel to you."
                         : code == 2 ? "PLAYER_NAME already recommended Zorbel to you!"
                         : code == 1 ? "You already recommended Zorbel to PLAYER_NAME"
                                     : nullptr;
    auto* popups = PopupController::Instance.get();
    if (!popups) return BackToMenu();
    if (reason) {
        const std::string body = PopupController::InsertOutsideText(
            TranslatedRewards(reason) + "\n\n" + TranslatedRewards("Recommend the game to someone new to receive the Reward!"),
            "PLAYER_NAME", FriendName());
        popups->ShowPopupOkay(Translated("ERROR"), body, PopupController::popup_color::lt_grey, nullptr, "OKAY");
    } else if (code == kFailureGaveUp) {
        ShowFriendLeft();
    } else {
        // The choice or the wait must not stay open over the menu.
        popups->HidePopupSimple();
    }
    BackToMenu();
}

}  // namespace zorbel
