#pragma once
// The view of one fighter slot: the 2D card (picture, name and level, health
// bar, effect icons), its four parsed moves and the cooldowns of the last two,
// and the link to its figure on the 3D stage. Loading a creature creates the
// fighter's rules state and hands it the eight display callbacks: every
// visible consequence of the rules reaches the screen through this view.
// Also the three cards of the arena's round-over screen (round_end_icon).
#include "battle/rules/BattleShared.h"
#include "battle/rules/GenericCombatant.h"
#include "battle/rules/LastingEffect.h"
#include "battle/rules/MoveText.h"
#include "core/AnimalImageStatsPair.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Result.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zorbel {

class Ally : public engine::Component {
    ENGINE_COMPONENT(Ally, engine::Component)

public:
    // The rules state; shared with the applicators and lasting effects of the battle.
    std::shared_ptr<GenericCombatant> generic_combatant;
    // Set in the scene.
    bool is_enemy = false;
    bool round_end_icon = false;
    int32_t ally_id = 0;
    engine::Ref<engine::GameObject> scaler;
    engine::Ref<engine::GameObject> relative_to_position_marker;
    engine::Ref<engine::GameObject> intro_and_mods;
    engine::Ref<engine::GameObject> color_overlay;
    engine::Ref<engine::GameObject> healthbar;
    engine::Ref<engine::Image> healthbar_green;
    engine::Ref<engine::Text> healthbar_number;
    engine::Ref<engine::Text> level_number;
    engine::Ref<engine::Image> animal_image;
    engine::Ref<engine::Image> animal_color_image;
    engine::Ref<engine::GameObject> effect_indicators_parent;

    std::string animal_name;
    MoveData move_1_data, move_2_data, move_3_data, move_4_data;
    int32_t third_move_cooldown_ = 0;
    int32_t fourth_move_cooldown_ = 0;
    engine::Ref<engine::GameObject> model_3d_og;
    // The figure clones of this fighter while a move animation plays.
    std::vector<engine::Ref<engine::GameObject>> model_3d_clones;
    // The icon shown for each lasting effect; the key keeps its effect alive.
    std::map<std::shared_ptr<const LastingEffect>, engine::Ref<engine::GameObject>> indicator_objects;
    float healthbar_start_width = 0;

    // Loads a creature into the card and creates its rules state. Fails (and
    // changes nothing) when the stats have no "Name", a move text does not
    // parse, or the skills do not read.
    engine::Status LoadAnimal(const AnimalImageStatsPair& pair, int32_t level, const std::vector<std::string>& move_1_lines,
                              const std::vector<std::string>& move_2_lines, const std::vector<std::string>& move_3_lines,
                              const std::vector<std::string>& move_4_lines);
    static engine::Result<MoveText> ParseMoveLines(const std::vector<std::string>& move_lines);
    engine::Status Init(int32_t level, const CreatureStats& stats_, const std::string& shiny_str);
    // The card's name over its level.
    void ShowLevel(int32_t level);
    // Slot 0..3; null for any other id.
    MoveData GetMoveDataById(int32_t id) const;

    // Calls from the battle.
    void Clicked();
    void DecreaseCooldowns();
    void Die();
    void HideOriginal();
    void ShowOriginal();
    void ResetOverlay();
    void HighlightOneEffectIndicator(int32_t index);
    void ResetOpacityOfEffectIndicators();
    // Records the icon shown for `effect` (a previous icon of it is destroyed)
    // and labels it for readers of the screen (`RelabelEffectIndicators`).
    void RecordEffectIndicator(const std::shared_ptr<const LastingEffect>& effect, engine::GameObject& icon);
    // Each icon's label names the move that placed its effect, the change and the turns left.
    void RelabelEffectIndicators();

    // The display callbacks of the rules state.
    void RedrawHealthbar();
    void DrawSplat(int32_t hp_change, bool contains_crit);
    void ChangeColor(const engine::Color& colour);
    void ResortEffectIndicators();
    void ParticlesEtc_(bool create_particles, const MoveData& move_data, const std::string& effect_name);
    void ShowTickTock_(const MoveData& move_data, const std::string& effect_name, bool on_expire);
    void ShowTrapSetup_(const MoveData& move_data, const std::string& effect_name, bool on_activated);
    void ShowMissDodgeEtc(BattleShared::hit_miss_dodge result);

    // The same, drawn at `obj`.
    void ApplySplat(int32_t hp_change, bool contains_crit, engine::GameObject& obj);
    void ApplyColor(const engine::Color& colour, engine::GameObject& obj);
    void ApplyParticles(bool create_particles, const MoveText& move_data, const std::string& effect_name,
                        engine::GameObject& obj);
    void ApplyMissDodge(BattleShared::hit_miss_dodge result, engine::GameObject& obj);

    // The place of the k-th effect icon in force: four a row, rows growing upward.
    static glm::vec2 EffectIconPosition(size_t k);

    // Where effects are drawn: the first clone while it lives, else the figure.
    engine::GameObject* DisplayTarget() const;

    static void Reflect(engine::TypeBuilder<Ally>& type);

protected:
    void Awake() override;

private:
    // A marker burst (countdown or trap) at the figure itself, with its sound.
    void ShowMarker(const MoveText& move_data, const std::string& effect_name, const char* symbol, const char* sound);
    engine::GameObject* CreateSplat(const std::shared_ptr<const engine::ObjectTemplate>& splat, engine::GameObject& obj);
};

}  // namespace zorbel
