#pragma once
// The battle of one match; lives on the window "Battle - CONTROLLER" while a
// battle exists, and the arena's battle routine binds its Instance.
//
// A battle is one chain of timed steps: every finished step calls the step
// hub (PlayMoreAnimationsIfNecessary), which starts exactly one successor:
// the display of new lasting effects, traps, the next applicator of the move,
// the replays of existing effects, or the end of the turn. The opponent's
// turn is played by the generated opponent or taken from the friend's "Move"
// message; the player's by taps on the decision section and the cards.
//
// The work is split by topic: setup and the opening (BattleController.cpp),
// the turn loop (_Turns), the player's choice and the target walk (_Choice),
// the opponent and the friend (_Opponent), move execution (_Moves), the
// lasting effects display (_Effects) and the presentation lookups (_Lookups).
#include "battle/BattleSharedView.h"
#include "battle/MoveAnimationClone.h"
#include "battle/MoveAnimationDefines.h"
#include "battle/MoveAnimationTemplate.h"
#include "battle/rules/Applicator.h"
#include "battle/rules/BattleShared.h"
#include "battle/rules/MoveText.h"
#include "engine/animation/Animation.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Time.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "multiplayer/ArenaBattle.h"

#include <glm/vec3.hpp>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorbel {

class Ally;
class GenericCombatant;
class LastingEffect;

class BattleController : public engine::Component {
    ENGINE_COMPONENT(BattleController, engine::Component)

public:
    enum class player_turn { undefined = 0, yours = 1, theirs = 2 };
    enum class state {
        unknown = 0,
        you_pick_an_ally_to_go = 1,
        you_pick_a_move = 2,
        you_pick_an_enemy_to_attack = 3,
        you_pick_an_ally_to_affect = 4,
        opponent_pick_an_ally_to_go = 5,
        opponent_pick_a_move = 6,
        opponent_pick_an_enemy_to_attack = 7,
        opponent_pick_an_ally_to_affect = 8,
    };
    using match_result_ = match_result_t;
    enum class pick_target_type { pick_enemy = 0, pick_ally = 1, just_play_animation = 2 };

    static inline thread_local engine::Ref<BattleController> Instance;

    // Slot rules of the last two moves.
    static constexpr int32_t kThirdMoveRest = 3;
    static constexpr int32_t kFourthMoveRest = 5;
    static constexpr int32_t kFourthMoveLevel = 10;

    engine::Ref<engine::GameObject> battle_area;
    engine::Ref<engine::GameObject> center_notif;
    engine::Ref<engine::GameObject> center_notif_BG;
    engine::Ref<engine::Text> pick_an_animal_text;
    engine::Ref<engine::Text> pick_an_enemy_text;
    engine::Ref<engine::Text> pick_one_of_Xs_moves;

    // The player's side and the opponent's side, slots 0..2; a view's index is its ally_id.
    std::vector<engine::Ref<Ally>> allies;
    std::vector<engine::Ref<Ally>> enemies;
    // Set once the player's three stand in the battle area, where the layout places them.
    bool allies_are_dumped_into_battle_arena = false;

    // Set in the scene.
    engine::Color col_die_ally = engine::Color(0.35f, 0.35f, 0.35f, 1);
    engine::Color col_die_enemy = engine::Color(0.35f, 0.35f, 0.35f, 1);
    engine::Color blood_splat_dec_hp = engine::Color(0.8f, 0.05f, 0.05f, 1);
    engine::Color blood_splat_inc_hp = engine::Color(0.1f, 0.7f, 0.2f, 1);
    std::shared_ptr<const engine::ObjectTemplate> projectile_3d_template;
    std::shared_ptr<const engine::ObjectTemplate> singular_particle_template_3d_;
    std::shared_ptr<const engine::ObjectTemplate> template_effect_indicator;
    std::shared_ptr<const engine::ObjectTemplate> effect_added_text_template;
    std::shared_ptr<const engine::ObjectTemplate> template_ouch_splat_3d;
    std::shared_ptr<const engine::ObjectTemplate> template_miss_splat_3d;
    std::shared_ptr<const engine::ObjectTemplate> template_crit_splat_3d;

    // The decision section and its four panels.
    engine::Ref<engine::GameObject> decision_section_obj;
    engine::Ref<engine::GameObject> decision_section_pick_an_ally;
    engine::Ref<engine::GameObject> decision_section_pick_an_enemy;
    engine::Ref<engine::GameObject> decision_section_pick_a_move;
    engine::Ref<engine::GameObject> decision_section_waiting_enemy;
    engine::Ref<engine::Text> move1_text, move2_text, move3_text, move4_text;

    // The battle's course.
    int32_t total_turns = 0;
    player_turn curr_turn = player_turn::undefined;
    bool opponents_turn = false;
    state curr_state = state::unknown;
    int32_t avg_hp = 0;
    match_result_ match_result = match_result_::undefined;
    engine::RoutineHandle enemy_routine;
    float mini_scale = 0.95f;
    float reduced_alpha = 0.5f;
    int32_t id_performing_move_ = 0;
    int32_t recently_clicked_move_index = 0;
    // The move being carried out, in play order; a reflection inserts at the front.
    std::vector<std::shared_ptr<Applicator>> applicators_to_apply;
    std::shared_ptr<Applicator> selecting_target_for;

    // Inline-sprite tags of the effect text arrows.
    std::string up_arrow = "<sprite=\"arrow_sheet\" name=\"up_arrow\">";
    std::string down_arrow = "<sprite=\"arrow_sheet\" name=\"down_arrow\">";
    // Objects parked here are destroyed when the next move clone is built.
    engine::Ref<engine::GameObject> destroy_immediate_fix;

    // The move animation: the two reference animations and their figures,
    // which the move clones copy onto the stage while a move plays.
    bool move_animation_playing = false;
    engine::Ref<engine::Animation> hypothetical_attack_animation;
    engine::Ref<engine::Animation> hypothetical_intro_animation;
    engine::Ref<engine::GameObject> hypothetical_ally;
    engine::Ref<engine::GameObject> hypothetical_enemy;
    engine::Ref<engine::GameObject> hypothetical_ally_intros;
    std::vector<engine::Ref<engine::GameObject>> hypothetical_ally_projectiles;
    glm::vec3 hypothetical_ally_start_pos{0};
    glm::vec3 hypothetical_enemy_start_pos{0};
    // The applicator being played; shared, so a view that keeps it never dangles.
    std::shared_ptr<Applicator> curr_applicator;
    std::optional<MoveAnimationTemplate> currently_playing_move_animation;
    std::vector<MoveAnimationClone> move_animation_clones;

    // A friends match: true while the friend's next move may arrive (from the
    // moment this device's own turn is done until the friend's move is taken).
    bool friend_move_expected = false;

    // --- Setup and the opening (called by the arena's battle routine, in this order).
    void CreateBattleWindows();
    void DumpAlliesIntoBattleArea();
    void StartBattle();
    static std::vector<std::string> SplitEntry(const std::string& str);
    void Notif(const std::string& str, const std::string& animation);
    void ShowNotifSlow(const std::string& str) { Notif(str, "slow"); }
    void ShowNotifFast(const std::string& str) { Notif(str, "fast"); }
    void ShowNotifMoveName(const std::string& str) { Notif(str, "move_name"); }

    // --- The turn loop.
    void StartYourTurn();
    void StartTheirTurn();
    void StartAnimations();
    void PlayMoreAnimationsIfNecessary();
    void ProceedToNextTurn();
    bool DidSomeoneDie() const;
    void MakeDie();

    // --- The player's choice and the target walk.
    void OnClickTarget(Ally* clicked);
    void ClickMoveButton(int32_t index);
    void PressCancelMove();
    void ShowPickWhoToGo();
    void ShowDecisionSection(const std::string& text, bool pick_ally_or_enemy);
    void ShowPickAMove();
    void SetMoveIcons(engine::GameObject& button, const MoveData& move_data, Ally& attacker, int32_t move_index);
    void ShowSelectTarget(pick_target_type target_type);
    void ResetAllPlayers();
    void SelectedAllyToPerformMove(int32_t ally_id);
    void BeginMove(int32_t index);
    void PickTargetsIfNecessary();
    void SelectedEnemyToAttack(int32_t click_id);
    void SelectedAllyToAffect(int32_t click_id);

    // The fighter acting now and its side, by whose turn it is.
    std::vector<engine::Ref<Ally>>& ActingSide() { return opponents_turn ? enemies : allies; }
    Ally* ActingFighter();
    // The rules states of a side, for the rules' teammate tests.
    std::array<GenericCombatant*, 3> SideOf(const Ally& fighter) const;
    bool MoveOnlyAppliesToFriendlies(const MoveData& move_data, Ally& attacker, int32_t move_index) const;
    bool AnyFriendliesAlive(Ally& attacker) const;

    // --- The opponent and the friend.
    engine::Routine EnemyTurnRoutine();
    void ShowEnemyPickingMove();
    void TryAddMoveToPossibleSelection(int32_t id, std::vector<int32_t>& possible_moves_selection);
    // Checks the friend's "Move" before anything is built: the fighter, the
    // slot and its rules. The reason when it does not fit.
    std::optional<std::string> CheckFriendMove(int32_t creature_id, int32_t index);
    // After BeginMove's build: every target the move needs, present and fitting.
    std::optional<std::string> CheckFriendTargets(const std::map<std::string, std::string>& targets) const;
    // A message that cannot be played ends the match on this device.
    void EndOnDesync(const std::string& reason);

    // --- Move execution.
    void PlayNextApplicator(const std::shared_ptr<Applicator>& applicator);
    MoveAnimationClone CreateMoveAnimationClone(Ally& attacker, Ally* defender);
    engine::Routine PlayAnimationDelayedRoutine();
    void PlayAnimationDelayed();
    void AttackAnimationApplyEffect();
    void AttackAnimationComplete();
    engine::Routine AfterAttackAnimationComplete();
    void OnReflected(const Applicator& applicator_clone);
    std::optional<float> GetNoobBonus(const Ally* caster) const;

    // --- The lasting effects display.
    engine::Routine ShowNewEffectsAppliedToPlayers();
    engine::Routine ShowTrapsSprungVisuals();
    engine::Routine ApplyAllTrapsSequentially();
    engine::Routine ApplyExistingEffectAnimations();
    static void CheckIfNeedsToShowNewEffects(const GenericCombatant& rules, bool& needs);
    static void CheckIfTrapsMustBeApplied(const Ally& fighter, bool& needs);
    static void CheckIfTrapSprungVisualsMustBeShown(const Ally& fighter, bool& needs);
    static void CheckIfAnyExistingEffectAnimationsToPlay(const Ally& fighter, bool& needs);
    void AddQueuedEffectsIfNecessary(Ally& fighter);
    void CreateEffectTag(const std::string& text, int32_t h, Ally& fighter);
    std::string GetArrows(SubEffect::length_or_intensity_ intensity, const std::string& arrow, int32_t move_index) const;
    // The tag text of one tag of a newly shown effect; empty for none.
    std::string EffectTagText(const SubEffect& tag, const LastingEffect& effect) const;
    void ApplyTrapEffectsIfNecessary(Ally& fighter, bool& applied);
    void ShowTrapSprungVisualIfNececssary(Ally& fighter);
    void PlayExistingEffectAnimationsIfNecessary(Ally& fighter);
    Ally* GenericCombatantToAlly(const GenericCombatant* rules) const;
    void ResetAllIndicatorsAndOverlays();
    void DeleteEffectTabsImmediate(engine::GameObject* folder);
    // The six fighters with the host's side first (the order of every pass
    // that changes the rules state), or the local side first.
    std::vector<Ally*> FightersHostFirst() const;
    std::vector<Ally*> FightersLocalFirst() const;
    static bool HostSideIsLocal();

    // The move's presentation keys resolved against the shared catalogues
    // (BattleSharedView), each with its logged fallback.
    static std::optional<MoveIntro> GetAlphaSegmentFromMove(const MoveText& move_data, int32_t applicator_id);
    static std::optional<AttackAnimationDefine> GetBetaSegmentFromMove(const MoveText& move_data, int32_t applicator_id);
    static std::string GetAlphaSoundFromMove(const MoveText& move_data, int32_t applicator_id);
    static bool CasterShouldChangeColor(const MoveText& move_data, int32_t applicator_id);
    engine::Color GetColorFromUpcomingParticle() const;
    static engine::Color GetParticleColorFromMove(const MoveText& move_data, const std::string& effect_name, bool first_loop);
    static BattleSharedView::particle_symbol GetParticleSymbolFromMove(const MoveText& move_data, const std::string& effect_name,
                                                     bool first_loop);
    static std::shared_ptr<const engine::ObjectTemplate> GetParticleEmissionStyleFromMove(const MoveText& move_data,
                                                                                          const std::string& effect_name,
                                                                                          bool first_loop);
    static std::string GetParticleSoundFromMove(const MoveText& move_data, const std::string& effect_name, bool first_loop);
    // The applicator's effect as its lookups name it: "Timeup" for a countdown, "Activated" for a trap.
    static std::string DisplayedEffectName(const Applicator& applicator);

    static void Reflect(engine::TypeBuilder<BattleController>& type);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // What the rules read of the battle.
    class Progress final : public BattleProgress {
    public:
        explicit Progress(const BattleController& battle) : battle_(battle) {}
        int32_t total_turns() const override { return battle_.total_turns; }
        int32_t avg_hp() const override { return battle_.avg_hp; }

    private:
        const BattleController& battle_;
    };

    // True once the opponent left (the arena owns the screen then) or the match ended on a desync.
    static bool Halted();
    engine::Routine DelayedLaunchBattle();
    engine::Routine BackOutChecker();
    engine::Routine ProceedToNextTurnRoutine();
    void BindDecisionSection(engine::GameObject& section);
    void LoadFighters();
    void ShowPlayerSide(bool shown);
    void SetLook(Ally& fighter, float scale, float alpha);
    bool ChoosingMove() const;
    // The end of an attack clip that forgot its completion event.
    void OnAttackClipEnded(const std::string& clip);
    // Builds the acting fighter's move `index` into applicators_to_apply (the one build that draws).
    bool BuildMove(int32_t index);
    void TargetChosen(const std::vector<engine::Ref<Ally>>& side, int32_t click_id);
    void TakeFriendMove();
    void PickOpponentTarget();
    void PickFriendTarget();

    Progress progress_{*this};
    // Set while an applicator's attack clip plays and its end has not been handled.
    bool attack_completion_pending_ = false;
    engine::RoutineHandle hub_step_;
};

}  // namespace zorbel
