#pragma once
// One card of the round-over screen: a fighter (index 1 to 3, left to right)
// or the player's own level (index 4). It shows the award, runs its
// experience bar, raises the level at each wrap of the bar (the player's card
// also shows a new rank once), and when the bar stops saves the new level and
// experience once and reports itself done to the arena.
#include "core/AnimalImageStatsPair.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {
class Animation;
class Text;
}  // namespace engine

namespace zorbel {

class AnimatedXPBar;

class RoundOverAlly : public engine::Component {
    ENGINE_COMPONENT(RoundOverAlly, engine::Component)

public:
    static constexpr int32_t player_card_index = 4;

    int32_t curr_level = 1;
    bool played_level_up_anm = false;
    bool played_rank_up_anm = false;
    engine::Ref<engine::Text> xp_text;
    engine::Ref<engine::Text> level_up_text;
    engine::Ref<engine::Text> rank_up_text;
    engine::Ref<engine::Animation> xp_gain_animation;
    engine::Ref<engine::Animation> level_up_animation;
    engine::Ref<engine::Animation> rank_up_animation;
    // The fighter's record in the arena's match record, which outlives the
    // card; null on the player's card.
    AnimalImageStatsPair* creature_data = nullptr;
    // The fighter's picture, drawn by the battle's card on it (ArenaBattle::ShowFighter).
    engine::Ref<engine::GameObject> visual_graphic;
    engine::Ref<AnimatedXPBar> xp_bar;
    int32_t xp_add = 0;
    int32_t index = 0;

    void Init(int32_t curr_exp, int32_t next_level_exp, int32_t level, AnimalImageStatsPair* creature,
              engine::GameObject* view);
    void ShowXPGainText(int32_t award, int32_t card_index);
    void BeginAnimate();
    void LevelUp();
    void OnAnimationEnd();

    static void Reflect(engine::TypeBuilder<RoundOverAlly>& type);

protected:
    void Awake() override;

private:
    bool IsPlayerCard() const { return index == player_card_index; }
};

}  // namespace zorbel
