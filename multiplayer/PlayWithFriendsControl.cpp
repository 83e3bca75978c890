// The friends match's steps: the lobby's callbacks, the pick and its sync,
// the host's draws, the battle's start and the ways a match ends early.
#include "multiplayer/PlayWithFriendsControl.h"

#include "battle/rules/BattleShared.h"
#include "battle/rules/SessionRandom.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/KeyValueStore.h"
#include "engine/text/Numbers.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaBattle.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/LobbyControl.h"

#include <array>

namespace zorbel {
namespace {

using popup_color = PopupController::popup_color;

constexpr const char* kPickSound = "arena_drums2";
constexpr const char* kWaitingText = "Text";
constexpr const char* kWaitingCancel = "Cancel";
constexpr std::array<const char*, 3> kWaitingSparkles = {"SparkleL", "SparkleM", "SparkleR"};
// The friend's device has this long to take "Leave" before the channel closes.
constexpr float kGoodbyeSeconds = 1;

std::string OtherPlayerName() {
    const LobbyControl* lobby = LobbyControl::Instance.get();
    return lobby ? lobby->other_player_name : "???";
}

// With no lobby this device counts as the joiner: HostDraw then does nothing, and the dispatch
// does not refuse a "BeginBattle" as the host's own.
bool IsHost() {
    const LobbyControl* lobby = LobbyControl::Instance.get();
    return lobby && lobby->is_host;
}

// The arena text with the friend's name in it, shown as text however it is spelt.
std::string WithFriendName(const std::string& english) {
    // The sentence is translated while the placeholder is still in it and the name goes in
    // afterwards, so the lookup uses one fixed text whoever the friend is.
    return PopupController::InsertOutsideText(TranslatedArena(english), "PLAYER_NAME", OtherPlayerName());
}

void ShowOkay(const std::string& header, const std::string& body, popup_color color) {
    if (PopupController* popups = PopupController::Instance.get()) popups->ShowPopupOkay(header, body, color, nullptr, "OKAY");
}

void Ignore(const std::string& type, const char* why) {
    engine::Debug::Log("\"" + type + "\" ignored: " + why);
}

}  // namespace

// ---------------------------------------------------------------------------
// The lobby's callbacks.

void PlayWithFriendsControl::OpenJoinList(std::function<void()> on_back) {
    LobbyControl* lobby = LobbyControl::Instance.get();
    if (lobby == nullptr) return;
    // The callbacks look the instance up at each call instead of capturing `this`. One that comes
    // when no instance is bound finds null and does nothing.
    const auto self = [] { return Instance.get(); };
    lobby->DelayedShowJoinList(
        0.75f, TranslatedArena("PLAY AGAINST FRIENDS"), header_text_col_t::white_header_text, std::move(on_back),
        menu_button_text_col_t::arena_red,
        TranslatedArena("To join your friend, both of you must be connected to the same WiFi network and stay on this screen."),
        engine::Color(0.99f, 0.66f, 1, 1), JoinablePlayer::GameType::ARENA_NEW,
        [self] { if (auto* friends = self()) friends->OnConnected(); },
        [self] { if (auto* friends = self()) friends->OnOpponentLeft(); },
        [self](PacketCollection& body) {
            // ProcessReceiveData also returns true for a message it dropped and logged itself, so
            // this log is left for kinds it does not know. A body without a "type" reads as empty
            // text and ends here too.
            auto* friends = self();
            if (friends && !friends->ProcessReceiveData(body)) Ignore(body.GetString("type"), "not a friends match message");
        },
        [self] { if (auto* friends = self()) friends->OnTryToJoinSelf(); });
}

void PlayWithFriendsControl::OnConnected() {
    ShowOkay(TranslatedArena("JOIN GAME"), WithFriendName(IsHost() ? "PLAYER_NAME has joined you." : "You have joined PLAYER_NAME."),
             popup_color::blue);
    GotoCharacterSelect();
}

void PlayWithFriendsControl::OnTryToJoinSelf() {
    ShowOkay(TranslatedArena("JOIN GAME"), TranslatedArena("You cannot join your own game!"), popup_color::lt_grey);
    if (AudioControl* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
}

// Reached from the lobby's callback and from a received "Leave", and both may come for one
// departure. The first clears match_in_progress, so the second only empties the mailbox again.
void PlayWithFriendsControl::OnOpponentLeft() {
    move_received = false;
    if (!match_in_progress) return;
    match_in_progress = false;
    EndDelayedShowWaitingForSelection();
    const ArenaBattle& battle = ArenaBattle::Registered();
    ArenaControl* arena = ArenaControl::Instance.get();
    // A battle that already has a result keeps it: the arena is told of the departure only while
    // the outcome is open, and not again once its opponent_left is set.
    const bool ended = battle.Exists() && battle.Result() != match_result_t::undefined;
    if (arena && !ended && !arena->opponent_left) arena->OpponentLeave();
}

// ---------------------------------------------------------------------------
// The pick and its sync.

void PlayWithFriendsControl::GotoCharacterSelect() {
    // A flag left over from an earlier match would make ProcessReceiveData drop this match's
    // messages: a stale battle_begun, for instance, refuses every step of the pick.
    i_have_picked_my_creatures = opponent_has_picked_creatures = false;
    i_have_downloaded_their_creatures = opponent_has_downloaded_my_creatures = false;
    battle_begun = false;
    move_received = false;
    match_in_progress = true;
    // A goodbye still waiting from a match that just ended would call ExitMatch within the second
    // and close the channel under the new match.
    StopRoutine(end_channel_);
    end_channel_ = {};
    EndDelayedShowWaitingForSelection();
    if (AudioControl* audio = AudioControl::Instance.get()) audio->PlaySFX(kPickSound, 1, 1, 0);
    if (ArenaControl* arena = ArenaControl::Instance.get()) arena->DelayedShowPickFighters(pick_delay);
}

void PlayWithFriendsControl::PressGotAllFighters() {
    ArenaControl* arena = ArenaControl::Instance.get();
    // A second press must not send the team again, and a press after the match has ended must not
    // send anything.
    if (arena == nullptr || !match_in_progress || i_have_picked_my_creatures) return;
    SendCombatantsSelectionComplete();
    StartSendingCreatures(engine::PlayerPrefs::GetInt("player_level", 1), arena->ally_0_data.mini_image_bytes,
                          arena->ally_0_data.stats, arena->ally_1_data.mini_image_bytes, arena->ally_1_data.stats,
                          arena->ally_2_data.mini_image_bytes, arena->ally_2_data.stats);
    // The syncing popup belongs to whichever pick comes second. If the friend picked first it is
    // shown here; if this player did, OnCombatantsSelectionComplete shows it when the friend's
    // pick arrives.
    const bool friend_had_picked = opponent_has_picked_creatures;
    i_have_picked_my_creatures = true;
    if (friend_had_picked) ShowSyncingCreatures();
    EndDelayedShowWaitingForSelection();
    delayed_show_waiting_for_selection = StartRoutine(DelayedShowWaitingForSelection());
}

void PlayWithFriendsControl::ShowSyncingCreatures() {
    if (PopupController* popups = PopupController::Instance.get())
        popups->ShowPopupProcessing(TranslatedArena("Syncing Fighters"), popup_color::green);
}

// Cancels only the pending wait; a window the routine has already created is not closed here. The
// cleared handle makes a repeated call harmless.
void PlayWithFriendsControl::EndDelayedShowWaitingForSelection() {
    StopRoutine(delayed_show_waiting_for_selection);
    delayed_show_waiting_for_selection = {};
}

// Sends nothing to the friend. With match_in_progress cleared, a later "Leave" no longer reaches
// the arena and late messages of the pick are ignored.
void PlayWithFriendsControl::GameInProgressEnded() {
    move_received = false;
    match_in_progress = false;
    EndDelayedShowWaitingForSelection();
}

engine::Routine PlayWithFriendsControl::DelayedShowWaitingForSelection() {
    // Stopping the routine during this second means the window is not created, as when the battle
    // starts or the friend leaves quickly.
    co_await engine::Wait(1);
    WindowControl* windows = WindowControl::Instance.get();
    if (windows == nullptr) co_return;
    windows->CreateWindow(waiting_window, WindowControl::window_positioning::right_before_popup);
    engine::GameObject* window = windows->GetWindow(waiting_window).get();
    if (window == nullptr) co_return;
    if (engine::GameObject* cancel = window->Find(kWaitingCancel)) cancel->SetActive(false);
    if (engine::GameObject* text = window->Find(kWaitingText)) {
        if (auto* label = text->GetComponent<engine::Text>()) label->SetText(WithFriendName("Waiting for PLAYER_NAME to pick their fighters"));
    }
    if (ArenaControl* arena = ArenaControl::Instance.get()) arena->StartSparkles(*window, kWaitingSparkles);
}

// Called for the friend's own message, or by OnSyncCreatures in its place. If this player has not
// picked yet only the flag is set, and PressGotAllFighters shows the popup later.
void PlayWithFriendsControl::OnCombatantsSelectionComplete() {
    engine::Debug::Log("Opponent done selecting");
    opponent_has_picked_creatures = true;
    if (i_have_picked_my_creatures) ShowSyncingCreatures();
}

void PlayWithFriendsControl::OnSyncCreatures(const PacketCollection& collection) {
    // The creatures say the friend has picked: the "CombatantsSelectionComplete"
    // sent before them may be lost and come again after them, from a peer that
    // does not keep the two in order.
    if (!opponent_has_picked_creatures) OnCombatantsSelectionComplete();
    opponent_level = collection.GetInt("my_level");
    ArenaControl* arena = ArenaControl::Instance.get();
    for (int32_t slot = 0; slot < 3; ++slot) {
        // Slots count from 0 but the message's keys from 1, as StartSendingCreatures writes them:
        // slot 0 reads "animal_1_stats" and "animal_1_image". A missing entry reads as empty,
        // which leaves the decision to ReceivedFighter.
        const std::string number = std::to_string(slot + 1);
        const StringDict received = collection.GetStringDict("animal_" + number + "_stats");
        CreatureStats stats;
        for (const auto& [key, value] : received) stats.Set(key, value);
        auto fighter = ReceivedFighter(collection.GetByteArray("animal_" + number + "_image"), std::move(stats));
        // Leaving at the first bad creature skips both the confirmation and the downloaded flag,
        // so this device does not go on to a draw. Slots before it may already hold the friend's
        // fighters.
        if (!fighter) return EndMatch("your friend's creature " + number + " cannot fight: " + fighter.error().message);
        if (arena) arena->EnemyData(slot) = std::move(*fighter);
    }
    // Goes out before HostDraw can send "BeginBattle", so the ordered channel brings the joiner
    // this confirmation first; once its battle has begun the joiner would ignore it.
    SendSyncComplete();
    i_have_downloaded_their_creatures = true;
    // The draw needs both directions finished. Whichever of OnSyncCreatures and OnSyncComplete
    // runs second triggers it, and since the dispatch takes each once per match, the host draws
    // once.
    if (opponent_has_downloaded_my_creatures) HostDraw();
}

void PlayWithFriendsControl::OnSyncComplete() {
    opponent_has_downloaded_my_creatures = true;
    if (i_have_downloaded_their_creatures) HostDraw();
}

void PlayWithFriendsControl::HostDraw() {
    // The joiner also gets this far when both teams are across, but it waits for "BeginBattle" to
    // bring it the host's values.
    if (!IsHost()) return;
    // The battle's shared random is seeded from what is drawn here. The draws
    // have a generator of their own from the World's seed source: the engine's
    // general random also feeds the screens' effects frame by frame, so a
    // fixed seed would otherwise give another match on every real-time run.
    SplitMix64Random draws(static_cast<int32_t>(engine::Random::NewSeed()));
    // A draw of 0.3 lets the host move first, one of 0.7 the joiner.
    host_goes_first = draws.NextDouble() < 0.5;
    // The seed travels as a signed 32-bit entry, so only the low 32 bits are kept and reread as
    // signed: low bits 0xFFFFFFFF become -1 on both devices.
    const auto seed = static_cast<int32_t>(static_cast<uint32_t>(draws.NextBits()));
    arena_clip_id = ArenaControl::GetRandomArenaBg();
    // All three draws must be stored before SendBeginBattle, which takes no arguments and reads
    // them from here and from the members.
    BattleShared::rand_seed = seed;
    SendBeginBattle();
    BeginBattle();
}

void PlayWithFriendsControl::OnBeginBattle(const PacketCollection& collection) {
    const int32_t clip = collection.GetInt("arena_clip_id");
    // Valid ids run from 0 to arena_count - 1. GetInt gives -1 for an entry that is missing or of
    // another kind, so this test catches those as well. None of the shared values is changed
    // before it passes.
    if (clip < 0 || clip >= ArenaControl::arena_count) {
        return EndMatch("your friend's device chose an arena that does not exist (" + std::to_string(clip) + ")");
    }
    host_goes_first = collection.GetBool("host_goes_first");
    BattleShared::rand_seed = collection.GetInt("rand_seed");
    arena_clip_id = clip;
    BeginBattle();
}

// ---------------------------------------------------------------------------
// The battle and the end of a match.

void PlayWithFriendsControl::BeginBattle() {
    // Runs on both devices, from HostDraw on the host and from OnBeginBattle on the joiner, so
    // what it sets must follow from the exchanged values and this device's role alone.
    ArenaControl* arena = ArenaControl::Instance.get();
    if (arena == nullptr) return;
    battle_begun = true;
    if (PopupController* popups = PopupController::Instance.get()) popups->HidePopupSimple();
    // Must come before the battle is on screen, or a wait still running would open the waiting
    // window over it.
    EndDelayedShowWaitingForSelection();
    arena->HideFighterSelectEntirely();
    arena->enemy_username = OtherPlayerName();
    arena->enemy_player_level = opponent_level;
    for (int32_t slot = 0; slot < 3; ++slot) {
        // Checked when the creatures arrived: every one has a whole "level".
        arena->enemy_levels[slot] = engine::ParseInt32(arena->EnemyData(slot).stats.Get("level")).value_or(1);
    }
    arena->is_bot = false;
    // Exactly one side gets true. With host_goes_first true, the host compares true with true and
    // moves first, while the joiner compares true with false and waits; with false the two results
    // swap.
    arena->you_go_first = host_goes_first == IsHost();
    // Both devices create the session random from the same seed before the battle begins, so that
    // their battles draw the same sequence. A draw made on one device only would set them apart.
    BattleShared::CreateNewSessionRand(BattleShared::rand_seed);
    if (engine::Status begun = arena->BeginBattleGeneric(); !begun) EndMatch("the battle could not begin: " + begun.error().message);
}

void PlayWithFriendsControl::EndMatch(const std::string& why) {
    LogError("ERROR: friends match ended: " + why);
    // The old value is kept because the flag is cleared at once: a "Leave" from the friend then no
    // longer reaches the arena a second time. If no match was running, the reason is logged and
    // nothing is sent or shown.
    const bool was_in_progress = match_in_progress;
    match_in_progress = false;
    move_received = false;
    EndDelayedShowWaitingForSelection();
    if (!was_in_progress) return;
    // The message needs the channel open, so the lobby's match is ended by the routine after the
    // goodbye time and not here.
    SendLeave();
    StopRoutine(end_channel_);
    end_channel_ = StartRoutine(EndChannelAfterGoodbye());
    // The way back is the arena's, as when the friend leaves; this device's own reason replaces its popup.
    if (ArenaControl* arena = ArenaControl::Instance.get()) arena->OpponentLeave();
    ShowOkay(TranslatedArena("Game Over"), why, popup_color::red);
}

engine::Routine PlayWithFriendsControl::EndChannelAfterGoodbye() {
    co_await engine::Wait(kGoodbyeSeconds);
    // The handle is dropped before ExitMatch, so nothing that call sets off can stop this routine
    // through it while it is still running.
    end_channel_ = {};
    if (LobbyControl* lobby = LobbyControl::Instance.get()) lobby->ExitMatch();
}

// ---------------------------------------------------------------------------
// Dispatch: each kind only in the step that expects it, and once.

bool PlayWithFriendsControl::ProcessReceiveData(const PacketCollection& collection) {
    const std::string type = collection.GetString("type");
    // "Move" and "Leave" skip the step tests below: OnMove asks the battle whether a move fits
    // now, and leaving is accepted in any step.
    if (type == "Move") {
        OnMove(collection);
    } else if (type == "Leave") {
        OnOpponentLeft();
    } else if (type == "CombatantsSelectionComplete" || type == "SyncCreatures" || type == "SyncComplete" ||
               type == "BeginBattle") {
        if (!match_in_progress) Ignore(type, "no friends match is in progress");
        else if (battle_begun) Ignore(type, "the battle has begun");
        else if (type == "CombatantsSelectionComplete") {
            if (opponent_has_picked_creatures) Ignore(type, "the friend has picked already");
            else OnCombatantsSelectionComplete();
        } else if (type == "SyncCreatures") {
            if (i_have_downloaded_their_creatures) Ignore(type, "the friend's creatures are here already");
            else OnSyncCreatures(collection);
        } else if (type == "SyncComplete") {
            // A confirmation makes sense only after this device has sent its team, which
            // PressGotAllFighters does just before it sets this flag.
            if (!i_have_picked_my_creatures) Ignore(type, "this device has sent no creatures");
            else if (opponent_has_downloaded_my_creatures) Ignore(type, "the friend has this device's creatures already");
            else OnSyncComplete();
        } else if (IsHost()) {
            // Taking one here would overwrite the host's own draws and start a battle the host did
            // not draw.
            Ignore(type, "the host draws the battle itself");
        } else if (!i_have_picked_my_creatures || !i_have_downloaded_their_creatures) {
            // The host draws only after this device has confirmed its creatures, so with a host
            // that follows the steps both flags are set by now. The friend's own "SyncComplete" is
            // not asked for.
            Ignore(type, "this device does not have both teams yet");
        } else {
            OnBeginBattle(collection);
        }
    } else {
        return false;
    }
    return true;
}

void PlayWithFriendsControl::OnMove(const PacketCollection& collection) {
    ArenaBattle& battle = ArenaBattle::Registered();
    // Nothing is read into the mailbox that the battle cannot take now.
    if (!battle.Exists() || !battle.ExpectsFriendMove() || move_received) {
        // The reasons are tested in this order, so a move that is both a second one and out of
        // turn is reported as "a second move". With a battle the desync ends it; without one there
        // is nothing to end and it is only logged.
        const char* why = !battle.Exists() ? "no battle" : move_received ? "a second move" : "a move out of turn";
        if (battle.Exists()) battle.EndOnDesync(std::string("the friend sent ") + why);
        else LogError(std::string("ERROR: desync: the friend sent a move with ") + why);
        return;
    }
    move_creature_id = collection.GetInt("creature_id");
    move_index = collection.GetInt("index");
    // Positions the new move does not name would otherwise keep the slots of the move before.
    move_targets.clear();
    for (const auto& [position, slot] : collection.GetStringDict("targets")) move_targets[position] = slot;
    // Set last, once all the fields hold the new move, because it marks the mailbox as full. Until
    // it is cleared, another "Move" counts as a desync.
    move_received = true;
}

// ---------------------------------------------------------------------------
// What the friends match looks up in the shipped pack.

ZORBEL_ASSET_CONTRACT(FriendsMatch) {
    // Built from the same constants that DelayedShowWaitingForSelection looks up. A child newly
    // used there needs an entry here too.
    AssetContract::Lookups waiting{.children = {{kWaitingText, "Text"}, {kWaitingCancel, ""}}};
    for (const char* sparkle : kWaitingSparkles) waiting.children.push_back({sparkle, "AnimatedSparkle"});
    contract.Window(PlayWithFriendsControl::waiting_window, waiting);
    contract.Asset(ResourceControl::SoundKey(kPickSound));
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::PlayWithFriendsControl);
