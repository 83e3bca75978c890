// The lasting effects between moves: newly cast effects appear as an icon and
// a column of text tags, due traps spring and strike one at a time, sprung
// traps show their visual, and repeating effects and countdowns act again.
// The passes that change the rules state take the host's side first, so the
// two devices of a friends match act in the same order.
#include "battle/Ally.h"
#include "battle/BattleController.h"
#include "battle/BattleText.h"
#include "battle/EffectIndicator.h"
#include "battle/rules/GenericCombatant.h"
#include "battle/rules/LastingEffect.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichText.h"
#include "framework/TranslationControl.h"

#include <algorithm>

namespace zorbel {
namespace {

// What the tags' arrows (`BattleController::up_arrow`, `down_arrow`) show, for readers of the screen.
const engine::SpriteReading kArrowReadings[] = {{"arrow_sheet", "up_arrow", "↑"}, {"arrow_sheet", "down_arrow", "↓"}};

using style = LastingEffect::lasting_effect_style;
using tag_type = SubEffect::type_;

// A fighter without a level label, or whose label has no CanvasGroup, is left as it is.
void SetLevelAlpha(Ally& fighter, float alpha) {
    engine::Text* label = fighter.level_number.get();
    if (auto* group = label ? label->GetComponent<engine::CanvasGroup>() : nullptr) group->alpha = alpha;
}

// The index of the first effect in force that `due` holds for, or -1.
template <class Due>
int32_t FirstDue(const GenericCombatant& rules, Due&& due) {
    // The index counts from the start of lasting_effects_added and holds only while that list is
    // unchanged. The passes below therefore take their own shared_ptr to the effect before they
    // act on it. Each entry is dereferenced without a check, so the list must hold no null.
    const auto& effects = rules.lasting_effects_added;
    const auto found = std::find_if(effects.begin(), effects.end(), [&](const auto& effect) { return due(*effect); });
    return found == effects.end() ? -1 : static_cast<int32_t>(found - effects.begin());
}

// Taking the test as a member pointer lets the three CheckIf methods on lasting effects share this
// one search. A fighter without rules has nothing due.
bool HasDue(const Ally& fighter, bool (LastingEffect::*due)() const) {
    return fighter.generic_combatant && FirstDue(*fighter.generic_combatant, [&](const LastingEffect& e) {
                                            return (e.*due)();
                                        }) >= 0;
}

}  // namespace

// Allies come before enemies, each side in its list order. Views that are null or have no
// generic_combatant are left out, which is why the passes below can dereference generic_combatant
// without a check. The pointers are borrowed from the views and own nothing.
std::vector<Ally*> BattleController::FightersLocalFirst() const {
    std::vector<Ally*> order;
    for (const auto* side : {&allies, &enemies}) {
        for (const auto& view : *side) {
            if (Ally* fighter = view.get(); fighter && fighter->generic_combatant) order.push_back(fighter);
        }
    }
    return order;
}

std::vector<Ally*> BattleController::FightersHostFirst() const {
    std::vector<Ally*> order = FightersLocalFirst();
    // When the host is the other device, the fighters marked is_enemy move to the front. The
    // partition is stable, so the order within a side is kept: a1, a2, e1, e2 becomes e1, e2, a1,
    // a2. An unstable one could let the two devices act in different orders.
    if (!HostSideIsLocal()) {
        std::stable_partition(order.begin(), order.end(), [](const Ally* fighter) { return fighter->is_enemy; });
    }
    return order;
}

// Like the checks below, this only raises the flag and never lowers it, so one flag can be passed
// over many fighters. The caller has to start it at false.
void BattleController::CheckIfNeedsToShowNewEffects(const GenericCombatant& rules, bool& needs) {
    if (!rules.lasting_effects_to_add.empty()) needs = true;
}

void BattleController::CheckIfTrapsMustBeApplied(const Ally& fighter, bool& needs) {
    if (HasDue(fighter, &LastingEffect::TrapMustBeApplied)) needs = true;
}

void BattleController::CheckIfTrapSprungVisualsMustBeShown(const Ally& fighter, bool& needs) {
    if (HasDue(fighter, &LastingEffect::TrapSprungVisualMustBeShown)) needs = true;
}

void BattleController::CheckIfAnyExistingEffectAnimationsToPlay(const Ally& fighter, bool& needs) {
    if (HasDue(fighter, &LastingEffect::NeedsToReapply)) needs = true;
}

// One pass takes at most one queued effect from each fighter, and the rest stay in
// lasting_effects_to_add. Halted is asked again after each wait, because the battle can be halted
// while the routine sleeps.
engine::Routine BattleController::ShowNewEffectsAppliedToPlayers() {
    const std::vector<Ally*> order = FightersHostFirst();
    co_await engine::Wait(0.5f);
    if (Halted()) co_return;
    for (Ally* fighter : order) AddQueuedEffectsIfNecessary(*fighter);
    co_await engine::Wait(1.5f);
    if (Halted()) co_return;
    // This brings back the level labels that AddQueuedEffectsIfNecessary dimmed to 0.2 while the
    // icon and tags took the attention.
    for (Ally* fighter : FightersLocalFirst()) SetLevelAlpha(*fighter, 1);
    PlayMoreAnimationsIfNecessary();
}

// Moves the oldest queued effect to the end of lasting_effects_added, draws its icon if it can,
// then builds its tags. The fighter must have a generic_combatant, which the order from
// FightersHostFirst guarantees.
void BattleController::AddQueuedEffectsIfNecessary(Ally& fighter) {
    GenericCombatant& rules = *fighter.generic_combatant;
    if (rules.lasting_effects_to_add.empty()) return;
    SetLevelAlpha(fighter, 0.2f);
    // This copy of the shared_ptr keeps the effect alive once the next line drops the queue's own
    // entry.
    const std::shared_ptr<LastingEffect> effect = rules.lasting_effects_to_add.front();
    rules.lasting_effects_to_add.erase(rules.lasting_effects_to_add.begin());
    // Read before the effect is added, so it equals the index the effect is about to get. With two
    // effects in force k is 2, and the new icon takes the third position.
    const size_t k = rules.lasting_effects_added.size();

    engine::GameObject* folder = fighter.effect_indicators_parent.get();
    if (template_effect_indicator && template_effect_indicator->root() && folder) {
        engine::GameObject& icon = engine::Instantiate(*template_effect_indicator->root(), folder);
        icon.transform().SetLocalPosition({0, 0, 0});
        icon.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        icon.transform().SetLocalScale({1, 1, 1});
        const MoveText& move = *effect->move_data;
        auto symbol = GetParticleSymbolFromMove(move, effect->effect_name, true);
        const engine::Color colour = GetParticleColorFromMove(move, effect->effect_name, true);
        // A trap or countdown replaces the symbol of its move with a common one, while the colour
        // still comes from the move.
        if (BattleSharedView* shared = BattleSharedView::Instance.get()) {
            if (effect->style == style::trap) symbol = shared->GetParticleSymbolByName("bear_trap");
            if (effect->style == style::countdown) symbol = shared->GetParticleSymbolByName("clock");
        }
        if (auto* indicator = icon.GetComponent<EffectIndicator>()) indicator->Init(Ally::EffectIconPosition(k), symbol, colour);
        rules.lasting_effects_added.push_back(effect);
        fighter.RecordEffectIndicator(effect, icon);
    } else {
        // Without a template or a folder only the icon is missing; the effect still comes into
        // force in the rules.
        rules.lasting_effects_added.push_back(effect);
    }

    // Traps and countdowns get a single general tag and return here, so the sub-effects they hold
    // are not listed.
    if (effect->style == style::trap || effect->style == style::countdown) {
        CreateEffectTag(TranslatedArena(effect->style == style::trap ? "Trap" : "Timer"), 0, fighter);
        return;
    }
    // The row number h grows only for tags that have text, so a sub-effect that is not shown
    // leaves no gap in the column.
    int32_t h = 0;
    for (const SubEffect& tag : BattleShared::SubEffectsOf(*effect->move_data, effect->effect_name)) {
        const std::string text = EffectTagText(tag, *effect);
        if (!text.empty()) CreateEffectTag(text, h++, fighter);
    }
}

// The arrow text is repeated once per level: two levels give it twice, and a count of zero or less
// gives an empty string.
std::string BattleController::GetArrows(SubEffect::length_or_intensity_ intensity, const std::string& arrow,
                                        int32_t move_index) const {
    std::string arrows;
    for (int32_t i = 0; i < BattleShared::HowManyLevels(intensity, move_index); ++i) arrows += arrow;
    return arrows;
}

// An empty result means that no tag is to be made. The kind decides first whether the tag is
// shown, then which table translates its label, and a kind with a stat gets arrows after the
// label.
std::string BattleController::EffectTagText(const SubEffect& tag, const LastingEffect& effect) const {
    const SubEffectKind& kind = KindOf(tag.type);
    switch (kind.shown) {
        case tag_shown::never: return {};
        case tag_shown::repeating_only:
            if (effect.style != style::reapply_every_turn) return {};
            break;
        case tag_shown::always: break;
        // A kind nobody has accounted for is logged and shown under its raw, untranslated name, so
        // the gap can be seen on screen.
        case tag_shown::unaccounted: {
            const std::string name(kind.name);
            engine::Debug::Log("ERROR - UNACCOUNTED FOR TAG '" + name + "'");
            return name;
        }
    }
    const std::string label(kind.label);
    std::string text = kind.table == tag_table::arena ? TranslatedArena(label) : Translated(label);
    if (kind.stat) {
        // Only a direction above zero counts as a rise; the arrows then tell how strong the change
        // is.
        const std::string& arrow = kind.stat->direction > 0 ? up_arrow : down_arrow;
        text += " " + GetArrows(tag.length_or_intensity, arrow, effect.move_index);
    }
    return text;
}

void BattleController::CreateEffectTag(const std::string& text, int32_t h, Ally& fighter) {
    engine::GameObject* folder = fighter.effect_indicators_parent.get();
    if (!effect_added_text_template || !effect_added_text_template->root() || folder == nullptr) return;
    engine::GameObject& tag = engine::Instantiate(*effect_added_text_template->root(), folder);
    // Row 0 sits at height 70 and each further row 30 lower, so the third tag, with h at 2, sits
    // at 10.
    tag.transform().SetLocalPosition({0, 70 - 30 * static_cast<float>(h), 0});
    tag.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    tag.transform().SetLocalScale({1, 1, 1});
    if (engine::GameObject* label = tag.Find("Text")) {
        if (auto* shown = label->GetComponent<engine::Text>()) shown->SetText(text);
    }
    if (auto* animation = tag.GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play("Arena - show effect text");
    }
    // DeleteEffectTabsImmediate finds the tags by this exact name, so the two must change
    // together.
    tag.SetName("effect tag");
}

// Each round springs one trap and then searches again from the first fighter, so a trap that falls
// due because of an earlier one is still caught. The loop ends only when no trap reports
// TrapMustBeApplied, so ApplyAsTrap has to end that state for the trap it applies.
engine::Routine BattleController::ApplyAllTrapsSequentially() {
    co_await engine::Wait(0.5f);
    if (Halted()) co_return;
    const std::vector<Ally*> order = FightersHostFirst();
    for (;;) {
        bool applied = false;
        for (Ally* fighter : order) {
            ApplyTrapEffectsIfNecessary(*fighter, applied);
            if (applied) break;
        }
        if (!applied) break;
        co_await engine::Wait(1.5f);
        if (Halted()) co_return;
        // Clears the last highlight before the next trap is looked for.
        ResetAllIndicatorsAndOverlays();
    }
    PlayMoreAnimationsIfNecessary();
}

// Sets applied only when a trap was sprung and otherwise leaves it untouched, so the caller resets
// it for each round.
void BattleController::ApplyTrapEffectsIfNecessary(Ally& fighter, bool& applied) {
    GenericCombatant& rules = *fighter.generic_combatant;
    const int32_t i = FirstDue(rules, [](const LastingEffect& e) { return e.TrapMustBeApplied(); });
    if (i < 0) {
        fighter.ResetOpacityOfEffectIndicators();
        return;
    }
    // The trap may purify its holder, which drops it from the list it is in.
    const std::shared_ptr<LastingEffect> trap = rules.lasting_effects_added[static_cast<size_t>(i)];
    // The bonus follows the fighter who cast the trap, not the one who holds it. A caster without
    // a view gives no bonus.
    trap->ApplyAsTrap(rules, GetNoobBonus(GenericCombatantToAlly(trap->original_caster)));
    applied = true;
    fighter.HighlightOneEffectIndicator(i);
}

// Unlike the trap strikes, the visuals of all fighters run together under one wait. Each fighter
// shows at most one in a pass.
engine::Routine BattleController::ShowTrapsSprungVisuals() {
    co_await engine::Wait(0.5f);
    if (Halted()) co_return;
    for (Ally* fighter : FightersLocalFirst()) ShowTrapSprungVisualIfNececssary(*fighter);
    co_await engine::Wait(1.5f);
    if (Halted()) co_return;
    ResetAllIndicatorsAndOverlays();
    PlayMoreAnimationsIfNecessary();
}

void BattleController::ShowTrapSprungVisualIfNececssary(Ally& fighter) {
    GenericCombatant& rules = *fighter.generic_combatant;
    const int32_t i = FirstDue(rules, [](const LastingEffect& e) { return e.TrapSprungVisualMustBeShown(); });
    if (i < 0) {
        fighter.ResetOpacityOfEffectIndicators();
        return;
    }
    const std::shared_ptr<LastingEffect> trap = rules.lasting_effects_added[static_cast<size_t>(i)];
    trap->ShowTrapSprungVisual(rules);
    fighter.HighlightOneEffectIndicator(i);
}

// All fighters act under the same wait, each with only its first due effect.
engine::Routine BattleController::ApplyExistingEffectAnimations() {
    const std::vector<Ally*> order = FightersHostFirst();
    co_await engine::Wait(0.5f);
    if (Halted()) co_return;
    for (Ally* fighter : order) PlayExistingEffectAnimationsIfNecessary(*fighter);
    co_await engine::Wait(1.5f);
    if (Halted()) co_return;
    ResetAllIndicatorsAndOverlays();
    PlayMoreAnimationsIfNecessary();
}

void BattleController::PlayExistingEffectAnimationsIfNecessary(Ally& fighter) {
    GenericCombatant& rules = *fighter.generic_combatant;
    const int32_t i = FirstDue(rules, [](const LastingEffect& e) { return e.NeedsToReapply(); });
    if (i < 0) {
        fighter.ResetOpacityOfEffectIndicators();
        return;
    }
    // Holding the effect here keeps it alive through ReApply even if the list lets go of it.
    const std::shared_ptr<LastingEffect> effect = rules.lasting_effects_added[static_cast<size_t>(i)];
    effect->ReApply(rules, GetNoobBonus(GenericCombatantToAlly(effect->original_caster)));
    fighter.HighlightOneEffectIndicator(i);
}

// Matches by identity, not by content. The result is null for a null argument or a combatant that
// no view shows; GetNoobBonus accepts that null.
Ally* BattleController::GenericCombatantToAlly(const GenericCombatant* rules) const {
    if (rules == nullptr) return nullptr;
    for (const auto* side : {&allies, &enemies}) {
        for (const auto& view : *side) {
            if (view && view->generic_combatant.get() == rules) return view.get();
        }
    }
    return nullptr;
}

void BattleController::ResetAllIndicatorsAndOverlays() {
    const std::vector<Ally*> order = FightersLocalFirst();
    for (Ally* fighter : order) fighter->ResetOpacityOfEffectIndicators();
    for (Ally* fighter : order) fighter->ResetOverlay();
}

// The tags are moved to destroy_immediate_fix instead of being destroyed, so the folder is rid of
// them at once. CreateMoveAnimationClone relies on this before it copies a figure, and destroys
// the parked tags afterwards.
void BattleController::DeleteEffectTabsImmediate(engine::GameObject* folder) {
    if (folder == nullptr || !destroy_immediate_fix) return;
    // The loop runs over a copy of the child list, since SetParent takes children out of the
    // folder during it.
    const std::vector<engine::GameObject*> children = folder->children();
    for (engine::GameObject* child : children) {
        if (child->name() == "effect tag") child->SetParent(destroy_immediate_fix.get(), false);
    }
}

}  // namespace zorbel
