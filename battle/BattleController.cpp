// The battle's setup and opening: the windows and fighter slots, the six
// loads, the level plates, the opening notice, the simulated give-up of a
// disguised generated opponent and the centre notifications.
#include "battle/BattleController.h"

#include "battle/Ally.h"
#include "battle/Battle3DController.h"
#include "battle/BattleText.h"
#include "battle/TempAudioControl.h"
#include "core/InstanceBinding.h"
#include "battle/rules/GenericCombatant.h"
#include "engine/core/Random.h"
#include "engine/io/KeyValueStore.h"
#include "engine/text/Numbers.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ColorSchemeControl.h"
#include "framework/DebugCanvasLines.h"
#include "framework/LogError.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaControl.h"

#include <array>
#include <chrono>
#include <cmath>

namespace zorbel {
namespace {

using positioning = WindowControl::window_positioning;

// Returns null quietly when there is no WindowControl, and null with a log entry when the window
// cannot be found after creation, so every caller has to test the result. A hidden window is
// switched off only after the lookup has succeeded. The pointer is borrowed, not owned.
engine::GameObject* CreateWindow(const char* name, bool hidden = false) {
    WindowControl* windows = WindowControl::Instance.get();
    if (windows == nullptr) return nullptr;
    windows->CreateWindow(name, positioning::right_before_popup);
    engine::GameObject* window = windows->GetWindow(name).get();
    if (window == nullptr) LogError(std::string("ERROR: battle window missing: ") + name);
    if (window && hidden) window->SetActive(false);
    return window;
}

// Accepts a null root and answers null for a missing object or component alike. That lets callers
// pass an unbound reference's get() straight in and write a single test around the result.
template <class T>
T* ComponentAt(engine::GameObject* root, std::string_view path) {
    engine::GameObject* found = root ? root->Find(path) : nullptr;
    return found ? found->GetComponent<T>() : nullptr;
}

void Hide(engine::GameObject* root, std::string_view path) {
    if (engine::GameObject* found = root ? root->Find(path) : nullptr) found->SetActive(false);
}

void Tint(engine::GameObject* panel, const engine::Color& colour) {
    if (auto* image = ComponentAt<engine::Image>(panel, "BG")) image->color = colour;
}

// The two halves are independent: the level number is written even without an arena, while the
// rank icon needs the arena to turn the level into a sprite and otherwise keeps the one it has.
void ShowLevelPlate(engine::GameObject* arrow, int32_t player_level) {
    if (auto* text = ComponentAt<engine::Text>(arrow, "Level/Text")) text->SetText(std::to_string(player_level));
    const ArenaControl* arena = ArenaControl::Instance.get();
    if (auto* icon = ComponentAt<engine::Image>(arrow, "Rank-bg/rank-icon"); icon && arena) {
        icon->sprite = arena->GetRankFromLevel(player_level).spr;
    }
}

// The running clip is stopped before the new one is started, so a notification that arrives during
// an earlier one does not have to wait for it.
void PlayOnce(engine::GameObject* object, const char* clip) {
    if (auto* animation = object ? object->GetComponent<engine::Animation>() : nullptr) {
        animation->Stop();
        animation->Play(clip);
    }
}

}  // namespace

// The registered names are plain strings that the compiler does not tie to the members. Renaming a
// member leaves its registered name as it was until the string is edited too.
void BattleController::Reflect(engine::TypeBuilder<BattleController>& type) {
    type.Field("col_die_ally", &BattleController::col_die_ally)
        .Field("col_die_enemy", &BattleController::col_die_enemy)
        .Field("blood_splat_dec_hp", &BattleController::blood_splat_dec_hp)
        .Field("blood_splat_inc_hp", &BattleController::blood_splat_inc_hp)
        .Field("projectile_3d_template", &BattleController::projectile_3d_template)
        .Field("singular_particle_template_3d_", &BattleController::singular_particle_template_3d_)
        .Field("template_effect_indicator", &BattleController::template_effect_indicator)
        .Field("effect_added_text_template", &BattleController::effect_added_text_template)
        .Field("template_ouch_splat_3d", &BattleController::template_ouch_splat_3d)
        .Field("template_miss_splat_3d", &BattleController::template_miss_splat_3d)
        .Field("template_crit_splat_3d", &BattleController::template_crit_splat_3d)
        .Field("mini_scale", &BattleController::mini_scale)
        .Field("reduced_alpha", &BattleController::reduced_alpha)
        .Method("ClickMoveButton", &BattleController::ClickMoveButton)
        .Method("PressCancelMove", &BattleController::PressCancelMove)
        .Method("PlayAnimationDelayed", &BattleController::PlayAnimationDelayed)
        .Method("AttackAnimationApplyEffect", &BattleController::AttackAnimationApplyEffect)
        .Method("AttackAnimationComplete", &BattleController::AttackAnimationComplete);
}

// Publishes the address of a member of this object, so the pointer is valid only as long as the
// controller lives; OnDestroy withdraws it.
void BattleController::Awake() { BattleShared::battle_progress = &progress_; }

void BattleController::OnDestroy() {
    // The comparison matters when a second controller has woken before this one is destroyed. The
    // shared pointer then belongs to the newer battle and must not be cleared here.
    if (BattleShared::battle_progress == &progress_) BattleShared::battle_progress = nullptr;
}

// Without an arena the battle counts as running. The routines ask this again after a wait, because
// the opponent may have left while they were suspended.
bool BattleController::Halted() {
    const ArenaControl* arena = ArenaControl::Instance.get();
    return arena && arena->opponent_left;
}

// The zorbel:: qualifier is needed: inside the class the bare name finds this member first, and
// the call would recurse without end.
std::vector<std::string> BattleController::SplitEntry(const std::string& str) { return zorbel::SplitEntry(str); }

// Runs once the controllers have been bound. The order counts: the fighters must be loaded before
// their hit points are averaged, and the stage is set up last, when the windows and both sides
// exist. A missing window skips the steps that depend on it instead of stopping the setup.
void BattleController::CreateBattleWindows() {
    battle_area = CreateWindow("Battle - battle_area");
    engine::GameObject* attacks = CreateWindow("Battle - attack animations");
    engine::GameObject* intros = CreateWindow("Battle - intro and mod animations");
    engine::GameObject* section = CreateWindow("Arena - Decision Section", true);
    center_notif_BG = CreateWindow("Arena - Notifs BG", true);
    center_notif = CreateWindow("Arena - Notifs", true);
    if (section) {
        decision_section_obj = section;
        if (DebugCanvasLines* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrangeArenaDecisionSection");
    }

    engine::GameObject& holder = engine::GameObject::Create("DestroyImmediateFix", &gameObject());
    holder.SetActive(false);
    destroy_immediate_fix = &holder;

    if (section) BindDecisionSection(*section);
    // The reference figures only carry the motion the clones copy; they are never seen.
    Hide(attacks, "hypothetical_ally");
    Hide(attacks, "hypothetical_enemy");
    Hide(intros, "hypothetical_ally");
    if (attacks) {
        hypothetical_attack_animation = attacks->GetComponent<engine::Animation>();
        hypothetical_ally = attacks->Find("hypothetical_ally");
        hypothetical_enemy = attacks->Find("hypothetical_enemy");
        // Cleared first so that a repeated setup does not append a second set. Index 0 holds
        // projectile 1 and index 3 holds projectile 4; one that is not found still takes its place
        // as an empty entry, which keeps the numbering intact.
        hypothetical_ally_projectiles.clear();
        for (int i = 1; i <= 4; ++i) {
            hypothetical_ally_projectiles.push_back(attacks->Find("hypothetical_Projectile" + std::to_string(i)));
        }
        if (hypothetical_attack_animation) {
            // The listener holds a Ref and tests it on each call instead of capturing this. The
            // animation sits on another window, so a clip may end after the controller has gone,
            // and the call then does nothing.
            const engine::Ref<BattleController> self(this);
            hypothetical_attack_animation->clipEnded.AddListener([self](const std::string& clip) {
                if (BattleController* battle = self.get()) battle->OnAttackClipEnded(clip);
            });
        }
    }
    if (intros) {
        hypothetical_intro_animation = intros->GetComponent<engine::Animation>();
        hypothetical_ally_intros = intros->Find("hypothetical_ally");
    }

    LoadFighters();

    // Summed in 64 bits and narrowed only after the division. Empty slots and fighters without a
    // combatant add nothing to the sum.
    int64_t hp_sum = 0;
    for (const auto* side : {&allies, &enemies}) {
        for (const auto& view : *side) {
            if (view && view->generic_combatant) hp_sum += view->generic_combatant->start_hp;
        }
    }
    // The divisor is the fixed number of slots, three a side. Starting points of 120, 100, 80,
    // 110, 90 and 100 sum to 600 and give 100; fractions are cut off.
    avg_hp = static_cast<int32_t>(hp_sum / 6);

    if (engine::GameObject* usernames = WindowControl::Instance ? WindowControl::Instance->GetWindow("Arena - Usernames").get()
                                                               : nullptr) {
        // The lower plate is the player's, read from the stored preferences, and the upper one the
        // opponent's, read from the arena. Either falls back to level 1 when its source has no
        // value.
        const ArenaControl* arena = ArenaControl::Instance.get();
        ShowLevelPlate(usernames->Find("Arrow Lower"), engine::PlayerPrefs::GetInt("player_level", 1));
        ShowLevelPlate(usernames->Find("Arrow Upper"), arena ? arena->enemy_player_level : 1);
    }

    if (WindowControl* windows = WindowControl::Instance.get()) windows->CreateWindow("Battle - 3D Elements", positioning::no_parent);
    // The stage is reached through its Instance, so Battle3DController has to be bound before this
    // method runs; otherwise the setup is skipped without a message.
    if (Battle3DController* stage = Battle3DController::Instance.get()) stage->SetUp3dElements();
}

// The four panels are looked up first because the tints and texts below are found relative to
// them. A panel that is missing leaves its own texts null and does not disturb the others, since
// both helpers accept null.
void BattleController::BindDecisionSection(engine::GameObject& section) {
    decision_section_pick_an_ally = section.Find("Pick your animal");
    decision_section_pick_an_enemy = section.Find("Pick an enemy");
    decision_section_pick_a_move = section.Find("Pick a move");
    decision_section_waiting_enemy = section.Find("Waiting for other");
    const ColorSchemeTemplate& scheme = ColorSchemeControl::Current();
    Tint(decision_section_pick_an_ally.get(), scheme.arena_pick_an_ally_bg);
    Tint(decision_section_pick_an_enemy.get(), scheme.arena_pick_an_ally_bg);
    Tint(decision_section_pick_a_move.get(), scheme.arena_pick_a_move_bg);
    pick_an_animal_text = ComponentAt<engine::Text>(decision_section_pick_an_ally.get(), "Text");
    pick_an_enemy_text = ComponentAt<engine::Text>(decision_section_pick_an_enemy.get(), "Text");
    pick_one_of_Xs_moves = ComponentAt<engine::Text>(decision_section_pick_a_move.get(), "Text");
    engine::GameObject* moves = decision_section_pick_a_move.get();
    move1_text = ComponentAt<engine::Text>(moves, "Move1/Text");
    move2_text = ComponentAt<engine::Text>(moves, "Move2/Text");
    move3_text = ComponentAt<engine::Text>(moves, "Move3/Text");
    move4_text = ComponentAt<engine::Text>(moves, "Move4/Text");
}

// The six cards wait on the names' arrows; the player's side reads its
// creatures (all twelve move texts, then the three loads) before the opponent's.
void BattleController::LoadFighters() {
    // Both lists are emptied before the checks below, so an early return leaves no fighters of an
    // earlier battle behind. The loops elsewhere then simply find nothing to do.
    allies.clear();
    enemies.clear();
    engine::GameObject* usernames =
        WindowControl::Instance ? WindowControl::Instance->GetWindow("Arena - Usernames").get() : nullptr;
    ArenaControl* arena = ArenaControl::Instance.get();
    if (usernames == nullptr || arena == nullptr) {
        LogError("ERROR: no \"Arena - Usernames\" or arena to load the fighters from");
        return;
    }
    // The card names run against the slot order: slot 0 uses "temp fighter (2)" and slot 2 uses
    // "temp fighter". The position in this array, not the number in the name, decides which record
    // a card receives.
    static constexpr std::array<const char*, 3> kCards = {"temp fighter (2)", "temp fighter (1)", "temp fighter"};
    // These are pointers into the arena's own records, with nothing copied, and they are used only
    // within this call.
    const std::array<const AnimalImageStatsPair*, 3> player = {&arena->ally_0_data, &arena->ally_1_data, &arena->ally_2_data};
    const std::array<const AnimalImageStatsPair*, 3> opponent = {&arena->enemy_0_data, &arena->enemy_1_data,
                                                                 &arena->enemy_2_data};
    for (bool enemy : {false, true}) {
        const auto& records = enemy ? opponent : player;
        auto& side = enemy ? enemies : allies;
        std::array<std::array<std::vector<std::string>, 4>, 3> lines;
        for (size_t slot = 0; slot < 3; ++slot) {
            for (int move = 0; move < 4; ++move) {
                // The keys in a record count from zero, "Move0" to "Move3", whereas the buttons of
                // the decision section are named Move1 to Move4.
                lines[slot][move] = SplitEntry(records[slot]->stats.Get("Move" + std::to_string(move)));
            }
        }
        for (size_t slot = 0; slot < 3; ++slot) {
            engine::GameObject* card = usernames->Find(std::string(enemy ? "Arrow Upper/" : "Arrow Lower/") + kCards[slot]);
            Ally* view = card ? card->GetComponent<Ally>() : nullptr;
            // A card that is missing still gets a null entry, so an index into allies or enemies
            // equals the slot number. This is why the loops over the sides test each view before
            // using it.
            side.push_back(view);
            if (view == nullptr) continue;
            // The opponent's level comes from the arena's list by slot, the player's from the
            // creature's record. A record whose level does not parse as a number counts as level
            // 1.
            const int32_t level = enemy ? arena->enemy_levels[slot]
                                        : engine::ParseInt32(records[slot]->stats.Get("level")).value_or(1);
            const auto& moves = lines[slot];
            // A failed load is logged and the loop goes on. The view keeps its place in the list,
            // so later code must not assume that a non-null view was loaded.
            if (engine::Status loaded = view->LoadAnimal(*records[slot], level, moves[0], moves[1], moves[2], moves[3]);
                !loaded) {
                // The hand-over checked every creature; this is a record changed since.
                LogError("ERROR: fighter not loaded: " + loaded.error().message);
            }
        }
    }
}

void BattleController::DumpAlliesIntoBattleArea() {
    if (!battle_area) return;
    for (auto* side : {&allies, &enemies}) {
        for (auto& view : *side) {
            if (view) view->gameObject().SetParent(battle_area.get(), true);
        }
    }
    // Has to be set before the rearrangement is requested, because ReArrangeArenaAllies returns at
    // once while the flag is false and the fighters would keep their old height.
    allies_are_dumped_into_battle_arena = true;
    if (DebugCanvasLines* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrangeArenaAllies");
}

void BattleController::StartBattle() {
    // The resting positions of the reference figures are recorded before the first turn can begin,
    // which is at least 3.5 seconds away.
    if (hypothetical_ally) hypothetical_ally_start_pos = hypothetical_ally->transform().localPosition();
    if (hypothetical_enemy) hypothetical_enemy_start_pos = hypothetical_enemy->transform().localPosition();
    StartRoutine(DelayedLaunchBattle());
    const ArenaControl* arena = ArenaControl::Instance.get();
    // Only a generated opponent that carries a name other than "Bot" gets the give-up timer; one
    // openly called "Bot" stays to the end.
    if (arena && arena->is_bot && arena->enemy_username != "Bot") StartRoutine(BackOutChecker());
    // Against a real opponent, a move from the other side is due first exactly when the player
    // does not open. Against a generated one the flag is left untouched.
    if (arena && !arena->is_bot) friend_move_expected = !arena->you_go_first;
}

// Half a second passes before the fighters are reset, then the opening notice has three seconds to
// itself before the first turn starts.
engine::Routine BattleController::DelayedLaunchBattle() {
    co_await engine::Wait(0.5f);
    if (battle_area) battle_area->SetActive(true);
    for (auto* side : {&enemies, &allies}) {
        for (auto& view : *side) {
            if (!view) continue;
            // The animation is stopped before the scale is reset, since a clip still running could
            // write its own scale over the new one.
            if (auto* animation = view->GetComponent<engine::Animation>()) animation->Stop();
            view->transform().SetLocalScale({1, 1, 1});
        }
    }
    total_turns = 0;
    const ArenaControl* arena = ArenaControl::Instance.get();
    // Without an arena there is nobody to ask who opens, so the player does.
    if (arena == nullptr || arena->you_go_first) {
        curr_turn = player_turn::yours;
        ShowNotifSlow(TranslatedArena("YOU GO FIRST!"));
    } else {
        curr_turn = player_turn::theirs;
        ShowNotifSlow(WithOpponentName(TranslatedArena("OPPONENT_NAME GOES FIRST!")));
    }
    co_await engine::Wait(3);
    // The opponent may have left during the notice. In that case no turn is started at all.
    if (Halted()) co_return;
    if (curr_turn == player_turn::theirs) StartTheirTurn();
    else StartYourTurn();
}

// A generated opponent under a player's name gives up the way a person might:
// when the whole battle outlasts its patience, or when the player takes too
// long over one choice.
engine::Routine BattleController::BackOutChecker() {
    const ArenaControl* arena = ArenaControl::Instance.get();
    // Patience stretches both limits below. At 0 the battle lasts 13 minutes and a choice 50
    // seconds; at 0.5 it is 17 minutes and 85 seconds.
    const float patience = arena && arena->opponent_leave_quick ? 0.0f : engine::Random::value();
    // Seeds the countdown a single time per store. From 4, the battles that run this routine read
    // 4, 3, 2 and 1, so the fourth is the first to end early.
    if (engine::PlayerPrefs::GetInt("first_leave_early", 0) == 0) {
        engine::PlayerPrefs::SetInt("games_til_leave_early", 4);
        engine::PlayerPrefs::SetInt("first_leave_early", 1);
    }
    // A damaged store (0 or less) counts as 1, so the early give-up never stops for good.
    const int32_t n = std::max(1, engine::PlayerPrefs::GetInt("games_til_leave_early", 4));
    int32_t game_seconds = 0;
    if (n == 1) {
        // The countdown is drawn anew before the battle is played, so the early give-up is used up
        // even if this battle ends sooner for another reason.
        engine::PlayerPrefs::SetInt("games_til_leave_early", engine::Random::Range(8, 20));
        game_seconds = engine::Random::Range(15, 50);
    } else {
        engine::PlayerPrefs::SetInt("games_til_leave_early", n - 1);
        // The cast cuts to whole minutes before the multiplication: with patience 0.5, 13 + 4.5 is
        // 17.5, which becomes 17 minutes or 1020 seconds.
        game_seconds = 60 * static_cast<int32_t>(13 + 9 * patience);
    }
    // Limits are points on the clock, not counts of one-second waits, so waits that run long do
    // not push the end back.
    const auto game_end_at = engine::Time::UtcNow() + std::chrono::seconds(game_seconds);
    auto turn_end_at = engine::Time::UtcNow();
    bool counting_turn = false;
    // Gives a signed number of seconds, which turns negative once the moment has passed; the tests
    // below rely on that sign.
    const auto seconds_until = [](auto at) {
        return std::chrono::duration<double>(at - engine::Time::UtcNow()).count();
    };
    while (match_result == match_result_::undefined) {
        co_await engine::Wait(1);
        if (Halted() || match_result != match_result_::undefined) co_return;
        const double g = seconds_until(game_end_at);
        // This is a range test on the enumerators, so it depends on their order in state.
        // Inserting or moving a value there changes which states count as the player choosing.
        const bool choosing = curr_state >= state::you_pick_an_ally_to_go && curr_state <= state::you_pick_an_ally_to_affect;
        if (!choosing) {
            // Leaving the choosing states drops the running limit, so the next choice starts with
            // a full allowance. Choices that follow one another without such a break share one
            // allowance.
            counting_turn = false;
        } else {
            if (!counting_turn) {
                counting_turn = true;
                turn_end_at = engine::Time::UtcNow() + std::chrono::seconds(static_cast<int32_t>(50 + 70 * patience));
            }
            if (g < 0 || seconds_until(turn_end_at) < 0) break;
        }
        if (g < 0) break;
    }
    // The loop also ends when a result has been set, so getting here does not by itself mean that
    // the opponent's patience ran out.
    if (match_result != match_result_::undefined || Halted()) co_return;
    if (ArenaControl* leaving = ArenaControl::Instance.get()) leaving->OpponentLeave();
}

// The animation argument selects label and clip; a name other than "slow", "fast" or "move_name"
// shows nothing. A move name has its own label and comes without the background that the other two
// bring up.
void BattleController::Notif(const std::string& str, const std::string& animation) {
    engine::GameObject* notif = center_notif.get();
    if (notif == nullptr) return;
    const auto show = [&](const char* label, const char* clip) {
        if (auto* text = ComponentAt<engine::Text>(notif, label)) text->SetText(str);
        notif->SetActive(true);
        PlayOnce(notif, clip);
    };
    const auto show_bg = [&](const char* clip) {
        if (engine::GameObject* bg = center_notif_BG.get()) {
            bg->SetActive(true);
            PlayOnce(bg, clip);
        }
    };
    if (animation == "slow") {
        show("Text-small", "Arena - Slow Notif");
        show_bg("Arena - Slow Notif BG");
    } else if (animation == "fast") {
        show("Text-small", "Arena - Quick Notif");
        show_bg("Arena - Quick Notif BG");
    } else if (animation == "move_name") {
        show("Text-movename", "Arena - Show Move Name");
    }
}

namespace {

// The allies dumped into the arena stand on the bottom line.
void ReArrangeArenaAllies(DebugCanvasLines& lines) {
    const BattleController* battle = BattleController::Instance.get();
    // Until the fighters have been moved into the battle area their cards belong to another
    // layout, and this routine must leave them alone.
    if (!battle || !battle->allies_are_dumped_into_battle_arena) return;
    // Each unit of screenPercentageBottom is worth 9.125 in local height, counted from 8.75. A
    // value of 8.75 gives -200, and 10 gives about -188.6.
    const float y0 = (lines.screenPercentageBottom - 8.75f) * 9.125f - 200;
    for (size_t i = 0; i < battle->allies.size() && i < 3; ++i) {
        // The middle fighter stands 17 lower than its neighbours, which staggers the row. Empty
        // slots are passed over without shifting the others.
        if (const Ally* ally = battle->allies[i].get()) DebugCanvasLines::SetLocalY(&ally->gameObject(), i == 1 ? y0 - 17 : y0);
    }
}

// The battle as the arena starts it, reads its end and hands it a friend's moves.
class BattleForArena final : public ArenaBattle {
public:
    // The shared view is initialised before the controllers are bound. Only a missing controller
    // window or instance makes this fail; a missing shared window or a fighter that did not load
    // still returns true.
    bool Build() override {
        if (engine::GameObject* shared = BattleWindow("Battle - Shared")) {
            BindInstance<BattleSharedView>(*shared);
            if (BattleSharedView* view = BattleSharedView::Instance.get()) view->Init();
        }
        engine::GameObject* controller = BattleWindow("Battle - CONTROLLER");
        if (controller == nullptr) return false;
        BindInstance<BattleController>(*controller);
        // Must be bound before CreateBattleWindows below, which finishes by setting up the stage
        // through this controller's Instance.
        BindInstance<Battle3DController>(*controller);
        BindInstance<TempAudioControl>(*controller);
        if (DebugCanvasLines* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrange3DBattleCamHeight");
        BattleController* battle = BattleController::Instance.get();
        if (battle == nullptr) return false;
        battle->CreateBattleWindows();
        return true;
    }

    // Relies on an earlier Build having bound the controller and filled both sides; without a
    // controller it does nothing. The fighters change parent before the launch routine starts to
    // reset them.
    void Begin() override {
        if (BattleController* battle = BattleController::Instance.get()) {
            battle->DumpAlliesIntoBattleArea();
            battle->StartBattle();
        }
    }

    bool Exists() const override { return static_cast<bool>(BattleController::Instance); }

    // Without a battle the answer is the same as for one still undecided; Exists tells the two
    // apart.
    match_result_t Result() const override {
        const BattleController* battle = BattleController::Instance.get();
        return battle ? battle->match_result : match_result_t::undefined;
    }

    bool ExpectsFriendMove() const override {
        const BattleController* battle = BattleController::Instance.get();
        return battle && battle->friend_move_expected;
    }

    void EndOnDesync(const std::string& reason) override {
        if (BattleController* battle = BattleController::Instance.get()) battle->EndOnDesync(reason);
    }

    // Loads a single card outside a running battle's lists. A card without an Ally is not treated
    // as an error, and a failed load is handed back to the caller instead of being logged here.
    // The health bar is hidden after the load, whether or not it succeeded.
    engine::Status ShowFighter(engine::GameObject& card, const AnimalImageStatsPair& creature, int32_t level) override {
        Ally* view = card.GetComponent<Ally>();
        if (view == nullptr) return {};
        std::array<std::vector<std::string>, 4> moves;
        for (int32_t move = 0; move < 4; ++move) moves[move] = SplitEntry(creature.stats.Get("Move" + std::to_string(move)));
        const engine::Status loaded = view->LoadAnimal(creature, level, moves[0], moves[1], moves[2], moves[3]);
        if (view->healthbar) view->healthbar->SetActive(false);
        return loaded;
    }

    void ShowFighterLevel(engine::GameObject& card, int32_t level) override {
        if (Ally* view = card.GetComponent<Ally>()) view->ShowLevel(level);
    }

private:
    // The windows the battle lives on, outside the screen's canvas.
    static engine::GameObject* BattleWindow(const char* name) {
        WindowControl* windows = WindowControl::Instance.get();
        if (windows == nullptr) return nullptr;
        windows->CreateWindow(name, positioning::no_parent);
        return windows->GetWindow(name).get();
    }
};

}  // namespace

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::BattleController);
ZORBEL_CALLABLE_CONTROLLER(zorbel::BattleController);
// The string has to stay equal to the one DumpAlliesIntoBattleArea passes to ReArrange, since the
// routine is found by that name.
ZORBEL_RE_ARRANGER("ReArrangeArenaAllies", &zorbel::ReArrangeArenaAllies);
ZORBEL_FIGHTS_ARENA_MATCHES(zorbel::BattleForArena);
