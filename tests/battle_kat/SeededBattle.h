/*
 * Plays a fixed forty-turn battle between two teams of three and returns it as text, so that two
 * runs can be compared as strings. The four move texts are parsed, fighters are built, and each
 * turn the acting fighter's applicators are drained from a queue through AttemptStrike. Lasting
 * effects are then reapplied or sprung, repeat effects advance, and deaths are settled. The
 * session random and the battle_progress pointer are state shared with the rules: both are set
 * before the first turn and cleared at the end. Any change to the order of these steps changes the
 * trace.
 */
#pragma once
// A seeded battle of six fighters: they take turns by a fixed rule, every draw
// comes from the session random, every effect pass runs in a fixed order. The
// trace of hit points, effect counts and log lines is what two devices of a
// friends match, or two builds of the rules, must agree on.
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "battle/rules/Applicator.h"
#include "battle/rules/BattleShared.h"
#include "battle/rules/GenericCombatant.h"
#include "battle/rules/MoveApplicators.h"
#include "battle/rules/RulesLog.h"

namespace zorbel::seeded_battle {

// Indexed by turn % 4, while the team is turn % 2, so the first team plays Bite and Doom and the
// second plays Ward and Ultra. The names inside Initial_Apply and RAND refer to the effect lines
// of the same text.
inline constexpr const char* kMoves[4] = {
    "Name=Bite\nInitial_Apply=APL_NOW(Bite,ENM). APL_NOW(Pick,ENA)\n"
    "Bite|Effect=EFF_DEC_HP(med-high)\nPick|Effect=RAND(Hex,Mend)\n"
    "Hex|Effect=EFF_DEC_ACC(high). EFF_DEC_DG(low). LAST. LENGTH(short-med)\nMend|Effect=EFF_INC_HP(med)",
    "Name=Ward\nInitial_Apply=APL_NOW(Ward,ALA). APL_TRP(Spikes,SLF). APL_RPT(Regrow,SLF)\n"
    "Ward|Effect=EFF_REF_DMG(low). EFF_INC_IN_DMG(low)\nSpikes|Effect=EFF_DEC_HP(high)\n"
    "Regrow|Effect=EFF_INC_HP(low). LENGTH(long)",
    "Name=Doom\nInitial_Apply=APL_DLY(Doom,ENM,short-med). APL_TRP(Snare,ENM). APL_NOW(Fog,EVR)\n"
    "Doom|Effect=EFF_DEC_HP(high). EFF_LSE_TRN(low)\nSnare|Effect=EFF_DEC_HP(low-med). EFF_DEC_OUT_DMG(med)\n"
    "Fog|Effect=EFF_IMP_HIT(low). EFF_CANCEL(med)",
    "Name=Ultra\nInitial_Apply=APL_NOW(Blast,ENA). APL_RPT(Burn,ENM)\n"
    "Blast|Effect=EFF_DEC_HP(high). EFF_INC_CRIT(high)\nBurn|Effect=EFF_DEC_HP(low). LAST. LENGTH(short)",
};

// The rules read this through BattleShared::battle_progress. The average is set once from the
// starting hit points and stays fixed; turns counts finished turns.
struct Progress final : BattleProgress {
    int32_t turns = 0;
    int32_t average = 0;
    int32_t total_turns() const override { return turns; }
    int32_t avg_hp() const override { return average; }
};

// A seeded battle: fighters take turns by a fixed rule, every draw comes from
// the session random, every effect pass runs in a fixed order.
inline std::string PlaySeededBattle(int32_t seed) {
    std::string trace;
    const auto print = [&trace](const char* format, auto... values) {
        char line[160];
        std::snprintf(line, sizeof line, format, values...);
        trace += line;
    };
    // Log lines land between the turn lines, so their order is compared too. The sink is declared
    // after the trace it refers to, and is therefore destroyed first.
    ScopedRulesLogSink sink([&trace](std::string_view line) { trace.append("log ").append(line).append("\n"); });
    BattleShared::CreateNewSessionRand(seed);
    std::vector<MoveData> moves;
    for (const char* text : kMoves) moves.push_back(*ParseMoveText(text));
    GenericCombatant fighters[6];
    const char* shiny[6] = {"", "golden", "", "diamond", "", ""};
    Progress progress;
    int32_t sum = 0;
    for (int32_t i = 0; i < 6; ++i) {
        CreatureStats stats;
        // Both teams get the same skills, because these depend only on i % 3: slot 0 has 12, 8, 3,
        // 6, 4, 2 and slot 2 has 18, 10, 7, 8, 6, 6.
        const int32_t skills[6] = {12 + i % 3 * 3, 8 + i % 3, 3 + i % 3 * 2, 6 + i % 3, 4 + i % 3, 2 + i % 3 * 2};
        const char* keys[6] = {"Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck"};
        for (int32_t k = 0; k < 6; ++k) stats.Set(keys[k], std::to_string(skills[k]));
        if (*shiny[i]) stats.Set("Shiny", shiny[i]);
        if (!fighters[i].Init(6 + i % 3, i / 3, stats, nullptr, shiny[i]).ok()) return "init failed";
        sum += fighters[i].start_hp;
    }
    progress.average = sum / 6;
    BattleShared::battle_progress = &progress;

    for (int32_t turn = 0; turn < 40; ++turn) {
        const int32_t team = turn % 2;
        GenericCombatant* side[3] = {&fighters[team * 3], &fighters[team * 3 + 1], &fighters[team * 3 + 2]};
        // For team 0 this gives fighters 3, 4, 5; for team 1 it gives 0, 1, 2.
        GenericCombatant* others[3] = {&fighters[3 - team * 3], &fighters[4 - team * 3], &fighters[5 - team * 3]};
        // Each slot acts once per team before moving on: turns 0 and 1 use slot 0, turns 2 and 3
        // slot 1, turns 6 and 7 slot 0 again.
        GenericCombatant* actor = side[turn / 2 % 3];
        if (actor->dead || actor->IsStunned()) {
            print("turn %d skip\n", turn);
        } else {
            actor->SpringTrapsOnMoved();
            auto built = GetApplicatorsFromMoveData(moves[turn % 4], *actor, side, turn % 4, ApplicatorBuild::begin_move);
            std::deque<Applicator> queue(built->begin(), built->end());
            while (!queue.empty()) {
                Applicator applicator = std::move(queue.front());
                queue.pop_front();
                if (applicator.note_skills_when_appropriate) applicator.NoteSkills();
                std::vector<GenericCombatant*> targets;
                switch (applicator.apply_target_) {
                    case Applicator::apply_target::self: targets = {actor}; break;
                    case Applicator::apply_target::enemy:
                        targets = {applicator.selected_target_ ? applicator.selected_target_ : others[turn % 3]};
                        break;
                    case Applicator::apply_target::all_enemies: targets = {others[0], others[1], others[2]}; break;
                    case Applicator::apply_target::all_allies: targets = {side[0], side[1], side[2]}; break;
                    case Applicator::apply_target::everyone:
                        targets = {&fighters[0], &fighters[1], &fighters[2], &fighters[3], &fighters[4], &fighters[5]};
                        break;
                    default: break;
                }
                for (GenericCombatant* target : targets) {
                    if (target->dead) continue;
                    // A reflected applicator goes to the front, so it is resolved before the rest
                    // of the move but after the current targets.
                    BattleShared::AttemptStrike(applicator, *applicator.attacker_, *target, std::nullopt,
                                                [&queue](Applicator reflected) { queue.push_front(std::move(reflected)); });
                }
            }
        }
        for (GenericCombatant& fighter : fighters) {
            for (auto& effect : fighter.lasting_effects_to_add) fighter.lasting_effects_added.push_back(effect);
            fighter.lasting_effects_to_add.clear();
            // The loop runs over a copy, so an effect that changes the fighter's list while it is
            // applied cannot invalidate the iteration.
            const auto in_force = fighter.lasting_effects_added;
            for (const auto& effect : in_force) {
                while (effect->NeedsToReapply()) effect->ReApply(fighter, std::nullopt);
                if (effect->TrapSprungVisualMustBeShown()) effect->ShowTrapSprungVisual(fighter);
                if (effect->TrapMustBeApplied()) effect->ApplyAsTrap(fighter, std::nullopt);
            }
        }
        for (GenericCombatant& fighter : fighters) {
            fighter.AdvanceAllRepeatEffects();
            if (!fighter.dead && fighter.curr_hp == 0) fighter.Die();
        }
        // Raised only after the effect passes, so during turn 5 the rules still see five finished
        // turns.
        ++progress.turns;
        print("turn %d", turn);
        for (const GenericCombatant& fighter : fighters) {
            print(" %d/%zu", fighter.curr_hp, fighter.lasting_effects_added.size());
        }
        trace += "\n";
    }
    // One draw more or less anywhere shifts this value, even if the hit points agree. The %a
    // format prints the exact bits, without decimal rounding.
    print("final draw %a\n", BattleShared::GetRandomValue());
    // The pointer refers to a local object, so it must not outlive this call.
    BattleShared::battle_progress = nullptr;
    BattleShared::session_rand.reset();
    return trace;
}

}  // namespace zorbel::seeded_battle
