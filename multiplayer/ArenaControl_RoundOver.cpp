// The round-over screen: the three fighters' cards and the player's level card
// one after another, each awarded experience with its bar; every card saves
// what it earned once, when its bar stops (the creature's file through the
// store's whole-file writes, the player's level in the store), so a crash here
// costs at most this round's award. Then the three ways on.
#include "multiplayer/ArenaControl.h"

#include "core/MenuNavigation.h"
#include "engine/animation/Animation.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/ColorSchemeTemplate.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/SavePrefs.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaBattle.h"
#include "multiplayer/Experience.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/PlayWithFriendsControl.h"
#include "multiplayer/RoundOverAlly.h"
#include "services/AdvertControl.h"

namespace zorbel {
namespace {

using positioning = WindowControl::window_positioning;

// The round-over screen's windows, cards, buttons and clips.
constexpr const char* kBackdropWindow = "Arena - Round Over BG";
constexpr const char* kBackdropShow = "Arena - Round Over BG show";
constexpr const char* kScreenWindow = "Arena - Round Over";
constexpr const char* kButtonsWindow = "Arena - Round Over Bottom Buttons";
// Played on each card as it appears, and once more on the button window at the end.
constexpr const char* kShowCard = "Arena - Show Round Over Ally";
constexpr const char* kFighterCard = "Round Over Ally ";  // and its slot from 1
// Starts with a slash because it is appended to a card's name: slot 0 gives "Round Over Ally
// 1/Graphic/fighter".
constexpr const char* kFighterView = "/Graphic/fighter";
constexpr const char* kPlayerCard = "Player Level";
constexpr const char* kPlayerLevel = "Player Level/level_number";
constexpr const char* kPlayerRank = "Player Level/rank_bg/rank-icon";
constexpr const char* kNewMatchButton = "Button - New Match";
constexpr const char* kChangeFightersButton = "Button - Change Fighters";
constexpr const char* kMenuButton = "Button - Menu";

// Gives null when there is no WindowControl or the window cannot be found afterwards, so callers
// test the result before using it.
engine::GameObject* CreateWindow(const char* name) {
    WindowControl* windows = WindowControl::Instance.get();
    if (windows == nullptr) return nullptr;
    windows->CreateWindow(name, positioning::right_before_popup);
    return windows->GetWindow(name).get();
}

// Null is accepted and passed on at each step, whether the parent, the child or the component is
// missing, which lets callers do one test at the end. An empty path means the parent itself.
template <class T>
T* ComponentAt(engine::GameObject* parent, std::string_view path) {
    engine::GameObject* child = parent ? (path.empty() ? parent : parent->Find(path)) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

// A stored number of a fighter's stats, or `fallback` with the error logged.
int32_t StatOr(const CreatureStats& stats, const char* key, int32_t fallback) {
    // The test asks whether a number was parsed, not whether it is zero, so a stored 0 is returned
    // as 0 and logs nothing.
    if (auto value = engine::ParseInt32(stats.Get(key))) return *value;
    LogError(std::string("ERROR: a fighter's \"") + key + "\" is missing or not a number (\"" + stats.Get(key) +
             "\"); " + std::to_string(fallback) + " is used");
    return fallback;
}

round_outcome Outcome() {
    const ArenaBattle& battle = ArenaBattle::Registered();
    if (!battle.Exists()) return round_outcome::no_battle;
    switch (battle.Result()) {
    case match_result_t::win: return round_outcome::win;
    case match_result_t::tie: return round_outcome::tie;
    case match_result_t::loss: return round_outcome::loss;
    // A battle that exists but has no result is taken to mean that the opponent left, which is
    // kept apart from there being no battle at all.
    case match_result_t::undefined: return round_outcome::opponent_left;
    }
    return round_outcome::no_battle;
}

void ColourButton(engine::GameObject* buttons, const char* name, const std::string& label, engine::Color colour,
                  engine::Color bg) {
    // Text, icon and background are each optional, and a missing one is skipped. Label and icon
    // share one colour; the background has its own.
    engine::GameObject* button = buttons ? buttons->Find(name) : nullptr;
    if (auto* text = ComponentAt<engine::Text>(button, "Text")) {
        text->SetText(label);
        text->color = colour;
    }
    if (auto* icon = ComponentAt<engine::Image>(button, "Image")) icon->color = colour;
    if (auto* back = ComponentAt<engine::Image>(button, "bg")) back->color = bg;
}

}  // namespace

void ArenaControl::ShowRoundOver(float delay) {
    // One round-over a match: an opponent who gives up after the result (or twice) awards nothing more.
    if (round_over_begun_) return;
    // Raised before the routine starts, not inside it: the routine first waits for the delay, and
    // a second call during that wait would otherwise start a second award.
    round_over_begun_ = true;
    round_over_delay = delay;
    StartRoutine(RoundOver(delay));
}

// Runs across many frames, and the screen may be torn down during any wait. Windows and cards are
// therefore looked up or tested again after a wait, and a pointer fetched before one should not be
// used after it without such a test.
engine::Routine ArenaControl::RoundOver(float delay) {
    co_await engine::Wait(delay);

    // Step 1: the screen, built hidden.
    if (engine::GameObject* backdrop = CreateWindow(kBackdropWindow)) {
        if (auto* animation = backdrop->GetComponent<engine::Animation>()) animation->Play(kBackdropShow);
    }
    engine::GameObject* screen = CreateWindow(kScreenWindow);
    engine::GameObject* buttons = CreateWindow(kButtonsWindow);
    if (DebugCanvasLines* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrangeArenaRoundOverButtons");
    // The backdrop is decoration and may be missing, but without the screen or the buttons there
    // is nothing to show, and the routine ends before any experience is awarded.
    if (screen == nullptr || buttons == nullptr) co_return;
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    ColourButton(buttons, kNewMatchButton, TranslatedArena("NEW MATCH"), scheme.arena_round_end_orange_text,
                 scheme.arena_round_end_buttons_bg);
    ColourButton(buttons, kChangeFightersButton, TranslatedArena("CHANGE FIGHTERS"),
                 scheme.arena_round_end_blue_text, scheme.arena_round_end_buttons_bg);
    ColourButton(buttons, kMenuButton, Translated("BACK TO MENU"), scheme.arena_round_end_grey_text,
                 scheme.arena_round_end_buttons_bg);

    // Entries 0 to 2 are the fighters and entry 3 is the player. An entry stays null if its card
    // is missing, and the loops below skip it.
    std::array<engine::Ref<RoundOverAlly>, 4> cards;
    for (int32_t slot = 0; slot < 3; ++slot) {
        const std::string name = kFighterCard + std::to_string(slot + 1);
        RoundOverAlly* card = ComponentAt<RoundOverAlly>(screen, name);
        engine::GameObject* view = screen->Find(name + kFighterView);
        if (card == nullptr) continue;
        cards[slot] = card;
        AnimalImageStatsPair& fighter = AllyData(slot);
        const int32_t level = engine::ParseInt32(fighter.stats.Get("level")).value_or(1);
        // The card receives a pointer to the fighter itself, so AllyData must stay in place until
        // the card is finished. A missing "next_exp" falls back to the first level's requirement.
        card->Init(StatOr(fighter.stats, "curr_exp", 0), StatOr(fighter.stats, "next_exp", kFirstLevelExp), level,
                   &fighter, view);
        if (view == nullptr) continue;
        // A fighter that cannot be displayed costs only its picture: the error is logged and the
        // card still takes part in the award.
        if (engine::Status shown = ArenaBattle::Registered().ShowFighter(*view, fighter, level); !shown) {
            LogError("ERROR: the round-over card of fighter " + std::to_string(slot + 1) + ": " + shown.error().message);
        }
    }
    const int32_t player_level = engine::PlayerPrefs::GetInt("player_level", 1);
    if (RoundOverAlly* card = ComponentAt<RoundOverAlly>(screen, kPlayerCard)) {
        cards[3] = card;
        // The player has no creature and no view, hence the two nulls, and needs the same amount,
        // kPlayerExpPerLevel, for each level.
        card->Init(engine::PlayerPrefs::GetInt("player_curr_exp", 0), kPlayerExpPerLevel, player_level, nullptr, nullptr);
    }
    // Hidden only after Init has filled them, so that each card is ready when the loop below
    // reveals it in its turn.
    for (const auto& card : cards) {
        if (card) card->gameObject().SetActive(false);
    }
    buttons->SetActive(false);
    if (auto* label = ComponentAt<engine::Text>(screen, kPlayerLevel)) {
        // Number and rank icon come from the level read before the award, so the card opens with
        // the level the player had going into this round.
        label->SetText(std::to_string(player_level));
    }
    if (auto* icon = ComponentAt<engine::Image>(screen, kPlayerRank)) {
        icon->sprite = GetRankFromLevel(player_level).spr;
    }
    co_await engine::Wait(0.5f);

    // Steps 2 to 17: one card after another, each shown, awarded, animated to its end.
    const round_outcome outcome = Outcome();
    // The order must match that of cards, since index i selects both. A flag has to be false when
    // its card starts; one left true from an earlier round would end the wait at once.
    const std::array<bool*, 4> done = {&ally_1_xp_anm_complete, &ally_2_xp_anm_complete, &ally_3_xp_anm_complete,
                                       &player_level_xp_anm_complete};
    for (int32_t i = 0; i < 4; ++i) {
        RoundOverAlly* card = cards[i].get();
        if (card == nullptr) continue;
        card->gameObject().SetActive(true);
        if (auto* animation = card->gameObject().GetComponent<engine::Animation>()) {
            animation->Play(kShowCard);
        }
        co_await engine::Wait(0.55f);
        // The card is read again through its reference after every wait before it is used. If it
        // is gone, the routine ends, and the cards after it are not awarded.
        if ((card = cards[i].get()) == nullptr) co_return;
        // The outcome affects only the player's experience; a fighter's is drawn without it. Card
        // numbers count from 1, so index 0 is passed as 1, as in the cases of XpAnimationComplete.
        card->ShowXPGainText(i < 3 ? DrawFighterXp(*draws) : DrawPlayerXp(outcome, *draws), i + 1);
        co_await engine::Wait(0.7f);
        if ((card = cards[i].get()) == nullptr) co_return;
        card->BeginAnimate();
        // XpAnimationComplete raises the flag. It is tested at the end of the frame and again in
        // the next one, so the routine moves on soon after the bar stops, however many levels it
        // runs through.
        while (!*done[i]) {
            co_await engine::EndOfFrame();
            if (*done[i]) break;
            co_await engine::NextFrame();
        }
        co_await engine::Wait(0.15f);
    }
    co_await engine::Wait(0.5f);

    // Step 19: the buttons fade in; a friends match offers only the way back to the menu.
    if ((buttons = WindowControl::Instance ? WindowControl::Instance->GetWindow(kButtonsWindow).get()
                                           : nullptr) == nullptr) {
        co_return;
    }
    for (const char* name : {kNewMatchButton, kChangeFightersButton}) {
        // In a friends match the two buttons stay visible but dimmed to 0.15. Pressing them does
        // nothing, because both handlers return early in that case.
        if (auto* group = ComponentAt<engine::CanvasGroup>(buttons, name)) group->alpha = playing_against_friends ? 0.15f : 1;
    }
    // Set to 0 while the window is still inactive, so that it does not appear at full strength
    // before the clip starts.
    if (auto* group = buttons->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
    buttons->SetActive(true);
    if (auto* animation = buttons->GetComponent<engine::Animation>()) animation->Play(kShowCard);
}

void ArenaControl::SaveFighterExperience(AnimalImageStatsPair& creature) {
    // A failure is logged and shown to the player but not returned, so the caller carries on and
    // the remaining cards still get their turn.
    if (engine::Status saved = creature.Resave(); !saved) {
        LogError("ERROR: the fighter's new level could not be saved: " + saved.error().message);
        if (PopupController* popups = PopupController::Instance.get()) {
            popups->ShowPopupOkay(TranslatedArena("ERROR"),
                                  TranslatedArena("Your creature's new level could not be saved."),
                                  PopupController::popup_color::red, nullptr, "OKAY");
        }
    }
}

void ArenaControl::SavePlayerExperience() { SavePrefs("the player's experience"); }

// RoundOver waits on these flags, one per card, so each card must report its own number. A number
// that matches no card changes nothing, and the wait for the right card goes on.
void ArenaControl::XpAnimationComplete(int32_t card_index) {
    switch (card_index) {
    case 1: ally_1_xp_anm_complete = true; break;
    case 2: ally_2_xp_anm_complete = true; break;
    case 3: ally_3_xp_anm_complete = true; break;
    case RoundOverAlly::player_card_index: player_level_xp_anm_complete = true; break;
    default: break;
    }
}

namespace {

// What every way out of the round-over screen does first.
void LeaveRoundOver(ArenaControl& arena, bool reset_allies, bool start_menu_music) {
    // With reset_allies false the chosen fighters are kept for the next match; with true the
    // player picks again.
    arena.ResetVariablesPart1(reset_allies);
    arena.DestroyBattleElements();
    if (AdvertControl* adverts = AdvertControl::Instance.get()) adverts->TryAd(AdvertControl::ad_context::battle_mode);
    if (AudioControl* audio = AudioControl::Instance.get()) audio->FadeMusic(start_menu_music);
    arena.HideVideoBackground();
}

void ToArenaGradient() {
    if (GradientController* gradients = GradientController::Instance.get()) {
        gradients->SetTargetGradient(ColorSchemeControl::Current().arena_gradient, 1, true);
    }
}

}  // namespace

void ArenaControl::PressPlayAgainSameCreatures() {
    // The dimmed button of a friends match can still be pressed, so the refusal has to be made
    // here as well.
    if (playing_against_friends) return;
    // The fighters stay loaded, with the levels just saved.
    LeaveRoundOver(*this, false, false);
    ToArenaGradient();
    DelayedStartSearch(1.75f);
}

void ArenaControl::PressPlayAgainNewCreatures() {
    if (playing_against_friends) return;
    LeaveRoundOver(*this, true, true);
    ToArenaGradient();
    // The difference from the rematch is what follows: the fighters were reset, so the way leads
    // to picking new ones instead of straight into a search.
    DelayedShowPickFighters(1.75f);
}

void ArenaControl::PressBackToMenuAfterMatch() {
    // A friends match is first reported as over to the friends list and the lobby, and only then
    // is the battle torn down. The rest is the same for both kinds of match.
    if (playing_against_friends) {
        if (PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get()) friends->GameInProgressEnded();
        if (LobbyControl* lobby = LobbyControl::Instance.get()) lobby->ExitMatch();
    }
    LeaveRoundOver(*this, true, true);
    if (GradientController* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    GoBackToMenu(1.75f);
}

// ---------------------------------------------------------------------------
// What the round-over screen looks up in the shipped pack.

ZORBEL_ASSET_CONTRACT(ArenaRoundOver) {
    // These entries use the same constants as RoundOver, so renaming one changes both places, but
    // a new lookup there has to be added here by hand. The texts and images inside the buttons are
    // not listed; ColourButton skips any it does not find.
    contract.Window(kBackdropWindow, {.clips = {kBackdropShow}});
    AssetContract::Lookups screen{.children = {{kPlayerCard, "RoundOverAlly"}, {kPlayerLevel, "Text"}, {kPlayerRank, "Image"}}};
    // Counts from 1 to 3 where RoundOver counts from 0 to 2 and adds 1, so both arrive at the same
    // names, "Round Over Ally 1" to "Round Over Ally 3".
    for (int32_t slot = 1; slot <= 3; ++slot) {
        const std::string card = kFighterCard + std::to_string(slot);
        screen.children.push_back({card, "RoundOverAlly"});
        screen.children.push_back({card + kFighterView, "Ally"});
    }
    contract.Window(kScreenWindow, screen);
    contract.Window(kButtonsWindow, {.children = {{kNewMatchButton, "CanvasGroup"}, {kChangeFightersButton, "CanvasGroup"},
                                                  {kMenuButton, "Button"}},
                                     .components = {"CanvasGroup"},
                                     .clips = {kShowCard}});
}

}  // namespace zorbel
