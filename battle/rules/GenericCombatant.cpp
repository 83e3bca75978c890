/*
 * Keeps one fighter's hit points, skills and lasting effects up to date as moves land and turns
 * pass. Resolved effects change curr_hp at once, while whatever has to stay on the fighter is
 * queued in lasting_effects_to_add; skill lookups, stun and reflect checks, purging, traps and the
 * turn advance read lasting_effects_added instead. Current skills are worked out from start_skills
 * and the standing effects on each call, so dropping an effect also ends its stat change. Init has
 * to succeed first, since it sets the start values the rest builds on.
 */
#include "battle/rules/GenericCombatant.h"

#include <algorithm>
#include <utility>

#include "battle/rules/RulesMath.h"

namespace zorbel {
namespace {

using Type = SubEffect::type_;
using Style = LastingEffect::lasting_effect_style;
using skill = BattleShared::skill;

// Traps and countdowns are still waiting to go off, so their tags must not yet change skills or
// count as an active stun or reflect.
bool CountsAsStanding(const LastingEffect& effect) {
    return effect.style != Style::trap && effect.style != Style::countdown;
}

std::optional<skill> SkillNamed(std::string_view name) {
    if (name == "vitality") return skill::vitality;
    if (name == "attack") return skill::attack;
    if (name == "defense") return skill::defense;
    if (name == "accuracy") return skill::accuracy;
    if (name == "dodge") return skill::dodge;
    if (name == "luck") return skill::luck;
    return std::nullopt;
}

CombatantCallbacks& SilentCallbacks() {
    static thread_local CombatantCallbacks silent;
    return silent;
}

}  // namespace

engine::Status GenericCombatant::Init(int32_t creature_level, int32_t team, const CreatureStats& stats,
                                      CombatantCallbacks* view_callbacks, std::string shiny_kind) {
    ZORBEL_TRY_ASSIGN(auto skills, BattleShared::LoadSkillsFromFile(stats));
    level = creature_level;
    team_id = team;
    start_skills = skills;
    start_hp = BattleShared::GetStartHP(level, start_skills);
    // The multiplier works on the finished start value and the fraction is dropped: 101 hit points
    // at a multiplier of 1.5 give 151.5, stored as 151. curr_hp is copied afterwards so that the
    // fighter starts full.
    if (const std::string* shiny = stats.Find("Shiny")) {
        start_hp = TruncateToInt(static_cast<float>(start_hp) * BattleShared::GetShinyMultiplier(*shiny));
    }
    curr_hp = start_hp;
    shiny_str = std::move(shiny_kind);
    callbacks_ = view_callbacks;
    return {};
}

int32_t GenericCombatant::GetSkill(std::string_view name) const {
    const auto which = SkillNamed(name);
    return which ? GetSkill(*which) : 1;
}

// Adds the stat tags of standing effects to the start value and applies the floor of 1 once, at
// the end. A start of 5 with changes of -4, -3 and +2 totals 0 and returns 1; flooring after each
// step would give 3 and make the order of effects matter. Vitality skips the loop, so stat tags do
// not move it.
int32_t GenericCombatant::GetSkill(skill which) const {
    int32_t value = BattleShared::Skill(start_skills, which);
    if (which != skill::vitality) {
        for (const auto& effect : lasting_effects_added) {
            if (!CountsAsStanding(*effect)) continue;
            for (const SubEffect& tag : BattleShared::SubEffectsOf(*effect->move_data, effect->effect_name)) {
                const std::optional<TagStatChange>& change = KindOf(tag.type).stat;
                if (!change || change->skill != which) continue;
                const int32_t levels = BattleShared::HowManyLevels(tag.length_or_intensity, effect->move_index);
                value = SaturatingAdd(value, change->direction * levels);
            }
        }
    }
    return value < 1 ? 1 : value;
}

BattleShared::creature_skills_ GenericCombatant::CurrentSkills() const {
    return {GetSkill(skill::vitality), GetSkill(skill::attack), GetSkill(skill::defense),
            GetSkill(skill::accuracy), GetSkill(skill::dodge),  GetSkill(skill::luck)};
}

// The first standing effect with the tag, in list order, decides whose side cast it, so
// HasGoodReflect and HasBadReflect can't both be true. An effect with no caster counts as foreign.
// Without a match cast_by_own_side keeps its old value.
bool GenericCombatant::HasEffectActive(Type type, bool& cast_by_own_side) const {
    for (const auto& effect : lasting_effects_added) {
        if (!CountsAsStanding(*effect)) continue;
        const auto& tags = BattleShared::SubEffectsOf(*effect->move_data, effect->effect_name);
        if (std::none_of(tags.begin(), tags.end(), [type](const SubEffect& tag) { return tag.type == type; })) continue;
        cast_by_own_side = effect->original_caster && effect->original_caster->team_id == team_id;
        return true;
    }
    return false;
}

bool GenericCombatant::IsStunned() const {
    bool own = false;
    return HasEffectActive(Type::EFF_LSE_TRN, own);
}

bool GenericCombatant::IsUntouchable() const {
    bool own = false;
    return HasEffectActive(Type::EFF_IMP_HIT, own);
}

bool GenericCombatant::HasGoodReflect() const {
    bool own = false;
    return HasEffectActive(Type::EFF_REF_DMG, own) && own;
}

bool GenericCombatant::HasBadReflect() const {
    bool own = false;
    return HasEffectActive(Type::EFF_REF_DMG, own) && !own;
}

void GenericCombatant::Die() {
    dead = true;
    lasting_effects_to_add.clear();
    lasting_effects_added.clear();
}

// Nets damage and healing into one signed sum before touching hit points, so 30 damage with 10
// healing shows as a single -20 in red. A net of zero calls none of the hit point callbacks.
void GenericCombatant::ApplyResolvedEffect(const ResolvedEffect& resolved, bool show_splats) {
    int32_t sum = 0;
    bool critical = false;
    bool purify = false;
    for (const auto& [type, values] : resolved.finalized_sub_effects) {
        switch (type) {
            case Type::EFF_DEC_HP:
                sum = SaturatingAdd(sum, -values.damage.value_or(0));
                critical = critical || values.crit.has_value();
                break;
            case Type::EFF_INC_HP: sum = SaturatingAdd(sum, values.heal.value_or(0)); break;
            case Type::EFF_AUTO_DEC_HP: sum = SaturatingAdd(sum, -values.damage.value_or(0)); break;
            case Type::EFF_CANCEL: purify = true; break;
            default: break;
        }
    }

    if (sum != 0) {
        // A fighter at 0 stays there, so healing can't revive it. Otherwise the result is held
        // between 0 and start_hp, while the splat still gets the full sum: 40 healing at 90 of 100
        // ends at 100 and shows 40.
        if (curr_hp != 0) curr_hp = std::clamp(SaturatingAdd(curr_hp, sum), 0, start_hp);
        callbacks().FunctionRedrawHealthbar();
        if (show_splats) callbacks().FunctionShowSplat(sum, critical);
        callbacks().FunctionChangeColor(sum < 0 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1});
    }

    if (purify) {
        // Traps that spring on the holder's own move are dropped, while those that spring on an
        // attack stay. Any other effect, countdowns included, goes as a whole once one of its tags
        // is negative. Effects still queued are not touched.
        std::erase_if(lasting_effects_added, [this](const std::shared_ptr<LastingEffect>& effect) {
            if (effect->style == Style::trap) {
                return effect->APL_TRP_activation_logic == LastingEffect::trap_activation_logic::if_move_at_all;
            }
            const bool same_side = effect->original_caster && effect->original_caster->team_id == team_id;
            const auto& tags = BattleShared::SubEffectsOf(*effect->move_data, effect->effect_name);
            return std::any_of(tags.begin(), tags.end(),
                               [same_side](const SubEffect& tag) { return BattleShared::IsNegativeEffect(tag, same_side); });
        });
        callbacks().FunctionRedrawIndicators();
    }
}

void GenericCombatant::QueueIfNecessary(const MoveData& move, const std::string& effect_name, GenericCombatant* caster,
                                        bool on_APL_RPT, int32_t cast_start_hp,
                                        const BattleShared::creature_skills_& cast_skills, int32_t move_slot,
                                        const std::string& caster_shiny) {
    // Works on a copy because the two duration tags are taken out; left in, they would push the
    // tag count above the stat change count and turn a pure stat effect into a repeating one.
    auto tags = BattleShared::GetSubEffectsFromMove(*move, effect_name);
    RemoveOne(Type::LAST, tags);
    RemoveOne(Type::LENGTH, tags);
    const bool lasting = BattleShared::ContainsLASTModifier(*move, effect_name);
    const int32_t mods = BattleShared::NumStatMods(*move, effect_name, tags);

    Style style = Style::undefined;
    if (!lasting && !on_APL_RPT) {
        if (mods == 0) return;
        style = Style::exist_but_dont_reapply;
    } else {
        // Stat changes work just by being present, so only an effect with something else in it has
        // to repeat: one stat tag plus one damage tag gives 1 of 2 and repeats every turn.
        style = mods == static_cast<int32_t>(tags.size()) ? Style::exist_but_dont_reapply : Style::reapply_every_turn;
    }
    QueueLastingEffect(move, effect_name, caster, style, cast_start_hp, cast_skills, move_slot, -1, caster_shiny);
}

// Makes this fighter the holder and creates the effect under shared ownership, which its
// shared_from_this calls depend on. The caster pointer is followed later, so the caster must
// outlive the effect.
void GenericCombatant::QueueLastingEffect(const MoveData& move, const std::string& effect_name, GenericCombatant* caster,
                                          Style effect_style, int32_t cast_start_hp,
                                          const BattleShared::creature_skills_& cast_skills, int32_t move_slot,
                                          int32_t countdown, const std::string& caster_shiny) {
    lasting_effects_to_add.push_back(std::make_shared<LastingEffect>(
        move, effect_name, caster, effect_style, *this, cast_start_hp, cast_skills, move_slot, countdown, caster_shiny));
}

void GenericCombatant::RemoveOne(Type type, std::vector<SubEffect>& tags) {
    auto found = std::find_if(tags.begin(), tags.end(), [type](const SubEffect& tag) { return tag.type == type; });
    if (found != tags.end()) tags.erase(found);
}

// Takes one turn off repeats and countdowns and clears the per-turn flags that hold NeedsToReapply
// at false. A just_added effect only loses that mark, so one with 3 applications left survives
// three calls and goes on the fourth.
void GenericCombatant::AdvanceAllRepeatEffects() {
    bool removed = false;
    std::erase_if(lasting_effects_added, [&removed](const std::shared_ptr<LastingEffect>& effect) {
        bool expired = false;
        if (effect->just_added) {
            effect->just_added = false;
            return false;
        }
        switch (effect->style) {
            case Style::reapply_every_turn:
            case Style::exist_but_dont_reapply:
                effect->APL_RPT_applied_this_turn = false;
                expired = --effect->APL_RPT_applications_remaining <= 0;
                break;
            case Style::trap:
                expired = effect->APL_TRP_sprung && effect->APL_TRP_sprung_visual_shown && effect->APL_TRP_applied;
                break;
            case Style::countdown:
                effect->APL_DLY_tick_tocked_this_turn = false;
                expired = --effect->APL_DLY_turns_til_expire <= 0;
                break;
            case Style::undefined: break;
        }
        removed = removed || expired;
        return expired;
    });
    if (removed) callbacks().FunctionRedrawIndicators();
}

void GenericCombatant::SpringTrapsOnMoved() {
    for (const auto& effect : lasting_effects_added) {
        if (effect->style == Style::trap &&
            effect->APL_TRP_activation_logic == LastingEffect::trap_activation_logic::if_move_at_all &&
            !effect->APL_TRP_sprung) {
            effect->APL_TRP_sprung = true;
        }
    }
}

// Only an attacker from another side springs these traps. The first one is kept because
// ApplyAsTrap strikes it, so the pointer must stay valid until then.
void GenericCombatant::SpringTrapsOnAttacked(GenericCombatant* sprung_by) {
    if (!sprung_by || sprung_by == this || sprung_by->team_id == team_id) return;
    for (const auto& effect : lasting_effects_added) {
        if (!effect->just_added && effect->style == Style::trap &&
            effect->APL_TRP_activation_logic == LastingEffect::trap_activation_logic::if_self_attacked &&
            !effect->APL_TRP_sprung) {
            effect->APL_TRP_sprung = true;
            effect->APL_TRP_sprung_by = sprung_by;
        }
    }
}

CombatantCallbacks& GenericCombatant::callbacks() const { return callbacks_ ? *callbacks_ : SilentCallbacks(); }

}  // namespace zorbel
