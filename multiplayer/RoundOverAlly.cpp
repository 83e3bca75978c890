/*
 * Runs one card of the round-over screen, for a fighter or for the player: it shows the XP award,
 * fills the bar, announces level and rank changes and stores the result. Init sets the starting
 * values, ShowXPGainText records the award, and BeginAnimate then hands it to the bar. The bar
 * drives the rest through the callbacks given in Init, LevelUp on the way and OnAnimationEnd at
 * the end. Both work on curr_level, and both branch on IsPlayerCard between a creature's stats and
 * the player's own progress.
 */
#include "multiplayer/RoundOverAlly.h"

#include "battle/rules/RulesMath.h"
#include "engine/animation/Animation.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ScreenReading.h"
#include "framework/AnimatedXPBar.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaBattle.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/Experience.h"

#include <string>

namespace zorbel {
namespace {

// Stopping first makes a clip that is still running start over from its beginning.
void Restart(const engine::Ref<engine::Animation>& animation, const std::string& clip) {
    if (!animation) return;
    animation->Stop();
    animation->Play(clip);
}

void SetAlpha(const engine::Ref<engine::Text>& text, float alpha) {
    if (!text) return;
    engine::Color color = text->color;
    color.a = alpha;
    text->color = color;
}

// Null when the window control, the window or the child is absent, so callers must test the
// result.
engine::GameObject* RoundOverChild(std::string_view path) {
    WindowControl* windows = WindowControl::Instance.get();
    engine::GameObject* window = windows ? windows->GetWindow("Arena - Round Over").get() : nullptr;
    return window ? window->Find(path) : nullptr;
}

}  // namespace

void RoundOverAlly::Reflect(engine::TypeBuilder<RoundOverAlly>& type) {
    type.Field("xp_text", &RoundOverAlly::xp_text)
        .Field("level_up_text", &RoundOverAlly::level_up_text)
        .Field("rank_up_text", &RoundOverAlly::rank_up_text)
        .Field("xp_gain_animation", &RoundOverAlly::xp_gain_animation)
        .Field("level_up_animation", &RoundOverAlly::level_up_animation)
        .Field("rank_up_animation", &RoundOverAlly::rank_up_animation)
        .Field("xp_bar", &RoundOverAlly::xp_bar);
}

// The card's award and level-up read on the card's own line.
void RoundOverAlly::Awake() { engine::ScreenReading::On(gameObject()).line = true; }

void RoundOverAlly::Init(int32_t curr_exp, int32_t next_level_exp, int32_t level, AnimalImageStatsPair* creature,
                         engine::GameObject* view) {
    if (xp_bar) {
        // The callbacks capture `this`, so the card must outlive the bar's use of them.
        xp_bar->SetInitialExp(curr_exp, next_level_exp, [this] { LevelUp(); }, [this] { OnAnimationEnd(); });
    }
    curr_level = level;
    // Kept as a plain pointer and written to in OnAnimationEnd, so the creature must stay alive
    // and in place until then. Null is allowed and skips the saving.
    creature_data = creature;
    visual_graphic = view;
    SetAlpha(xp_text, 0);
    SetAlpha(level_up_text, 0);
    SetAlpha(rank_up_text, 0);
    played_level_up_anm = false;
}

void RoundOverAlly::ShowXPGainText(int32_t award, int32_t card_index) {
    xp_add = award;
    index = card_index;
    if (xp_text) xp_text->SetText("+" + std::to_string(award) + " XP");
    Restart(xp_gain_animation, "Arena - Ally Gain XP");
}

void RoundOverAlly::BeginAnimate() {
    if (xp_bar) xp_bar->AddXp(xp_add);
}

void RoundOverAlly::LevelUp() {
    const int32_t level_before = curr_level;
    curr_level = level_before + 1;
    if (!IsPlayerCard()) {
        // The next threshold is worked out from the level just left: going from 4 to 5 passes 4,
        // while the label shows 5.
        if (xp_bar) xp_bar->next_level_xp = static_cast<float>(NextExpAfterLevelUp(level_before));
        if (engine::GameObject* view = visual_graphic.get()) ArenaBattle::Registered().ShowFighterLevel(*view, curr_level);
    } else if (engine::GameObject* label = RoundOverChild("Player Level/level_number")) {
        if (auto* text = label->GetComponent<engine::Text>()) text->SetText(std::to_string(curr_level));
    }
    // Plays for the first level-up after Init only. A card that climbs from 4 to 6 updates its
    // number twice but plays the animation once.
    if (!played_level_up_anm) {
        Restart(level_up_animation, "Arena - Ally Gain XP");
        played_level_up_anm = true;
    }
    const ArenaControl* arena = ArenaControl::Instance.get();
    if (!IsPlayerCard() || played_rank_up_anm || arena == nullptr) return;
    // curr_level is already raised here, so the level just left is one below it. Ranks are
    // compared by name, and a level-up within the same rank returns without using up
    // played_rank_up_anm.
    const ArenaControl::rank before = arena->GetRankFromLevel(curr_level - 1);
    const ArenaControl::rank now = arena->GetRankFromLevel(curr_level);
    if (before.name == now.name) return;
    Restart(rank_up_animation, "Arena - Ally Gain XP");
    if (rank_up_text) rank_up_text->SetText(TranslatedArena("New Rank") + ": '" + TranslatedArena(now.name) + "'");
    if (engine::GameObject* icon = gameObject().Find("rank_bg/rank-icon")) {
        if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = now.spr;
    }
    played_rank_up_anm = true;
}

void RoundOverAlly::OnAnimationEnd() {
    ArenaControl* arena = ArenaControl::Instance.get();
    // The bar counts in fractions but whole points are stored: 129.9 is kept as 129.
    const int32_t curr_xp = xp_bar ? TruncateToInt(xp_bar->curr_xp) : 0;
    if (!IsPlayerCard()) {
        if (creature_data != nullptr) {
            // Stats are text, so the numbers are converted, and all three must be set before the
            // creature is handed over for saving.
            creature_data->stats.Set("level", std::to_string(curr_level));
            creature_data->stats.Set("curr_exp", std::to_string(curr_xp));
            creature_data->stats.Set("next_exp", std::to_string(xp_bar ? TruncateToInt(xp_bar->next_level_xp) : 0));
            if (arena) arena->SaveFighterExperience(*creature_data);
        }
    } else {
        engine::PlayerPrefs::SetInt("player_level", curr_level);
        engine::PlayerPrefs::SetInt("player_curr_exp", curr_xp);
        if (arena) arena->SavePlayerExperience();
    }
    // Reported after the saving and for both kinds of card, even when there was no creature to
    // save. The index is the one given to ShowXPGainText.
    if (arena) arena->XpAnimationComplete(index);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::RoundOverAlly);
