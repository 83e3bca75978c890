#pragma once
// The crowd battle prototype's world, on the window "Simulator - LOGIC": a
// square floor of chunks (one generated tile copied into each), the focus
// point that W, A, S and D move and the camera follows, the view pass that
// shows only the chunks around the focus (optionally wrapping the floor
// round), and the two teams spawned under a cap of 500 fighters. Fighters
// find each other through the chunk map, so work follows the fighters near
// each other, not the whole crowd.
//
// The world is split by topic: this file's .cpp holds the floor, the focus
// and the view pass; SimulatorLogic_Teams.cpp the teams and spawning;
// SimulatorLogic_Moves.cpp the reading of creatures and moves.
#include "engine/assets/AssetTypes.h"
#include "engine/graphics/AnimationCurve.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "core/AnimalImageStatsPair.h"
#include "prototype/CustomAnimationBindings.h"
#include "prototype/FighterData.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorbel {

class SimulatorFloorChunk;

class SimulatorLogic : public engine::Component {
    ENGINE_COMPONENT(SimulatorLogic, engine::Component)

public:
    // Shared by the whole prototype.
    static inline thread_local engine::Ref<SimulatorLogic> Instance;
    static inline thread_local int32_t chunk_width = 5;
    static inline thread_local int32_t map_w_chunks = 8;
    static inline thread_local int32_t map_w_units = 0;
    static inline thread_local int32_t max_allowed_creatures = 500;

    // Set in the scene: one particle as a 3D quad, with its material; the
    // battle's emitter uses them for the quads render style while the
    // prototype runs.
    std::shared_ptr<const engine::ObjectTemplate> singular_particle_template_quads;
    std::shared_ptr<const engine::Material> particle_3d_mat;
    std::shared_ptr<const engine::ObjectTemplate> floor_chunk_template;
    std::shared_ptr<const engine::ObjectTemplate> simulator_fighter_template;
    std::shared_ptr<const engine::ObjectTemplate> fighter_projectile_template;
    // A fighter's idle bounce over one cycle, 0 to 1.
    engine::AnimationCurve fighter_bounce_y;

    // The world. A chunk's key is its current chunk coordinates, "x,z".
    std::unordered_map<std::string, engine::Ref<SimulatorFloorChunk>> floor_chunks;
    glm::vec3 focus_position{0, 0, 0};
    int32_t focus_chunk_x = -1, focus_chunk_z = -1;
    float zoom_amount = 0.5f;
    glm::vec3 look_offset{0, 5, -7};
    // Each team's creature, under animal_a + " x " + animal_b.
    std::map<std::string, std::shared_ptr<const FighterData>, std::less<>> fighter_data;
    int32_t viewport_forward = 5;
    int32_t viewport_back = 1;
    int32_t viewport_W = 0;
    int32_t deaths_until_recalc_virtual_map_size = 0;
    int32_t max_virtual_w = 0;
    int32_t virtual_x = 0, virtual_z = 0;
    int32_t n_fighters_team_1 = 0, n_fighters_team_2 = 0;
    bool infinite_scroll_enabled = false;
    // Fighters not yet dead (on the floor or waiting), and those on the floor.
    int32_t team_1_remains = 0, team_2_remains = 0;
    int32_t team_1_spawned = 0, team_2_spawned = 0;
    std::shared_ptr<engine::Sprite> team_1_img, team_2_img;
    std::string team_1_animal_a, team_1_animal_b, team_2_animal_a, team_2_animal_b;
    engine::Ref<engine::Text> counter_text_1, counter_text_2;
    std::vector<engine::Ref<SimulatorFloorChunk>> out_of_view_chunks;
    glm::vec3 input{0, 0, 0};
    engine::Ref<engine::Text> fpsText;
    // Smoothed frame time in seconds.
    float deltaTime = 0;
    int32_t recalc_focus_chunk_timer = 0;


    void Init();

    // The floor.
    void CreateFloorMeshes();
    void ModifyTemplate(engine::GameObject& tile, int32_t W);
    // "x,z" in decimal.
    static std::string ChunkKey(int32_t x, int32_t z);
    // r = height / width: tall screens see fewer chunks to the sides.
    static int32_t ViewportWidthFor(float r);

    // The focus chunk and the view pass.
    void RecalcFocusChunk();
    void OnFocusChunkChanged();

    // The teams.
    void CreateFighters();
    bool TrySpawn(int32_t team_id, bool off_screen);
    void RedrawCounts();
    void TryAdjustVirtualMapSize();
    // How many map copies away from the home copy the floor may be shown for n fighters.
    static int32_t CalculateVirtualWidth(int32_t n);
    // The team's share of the cap, at least 1; 0 for a team id other than 1 or 2.
    int32_t TeamCap(int32_t team_id) const;
    // The team's counts by id; null for an id other than 1 or 2.
    int32_t* RemainsOf(int32_t team_id);
    int32_t* SpawnedOf(int32_t team_id);

    // Creatures and moves.
    static std::shared_ptr<const FighterData> LoadFighterData(const AnimalImageStatsPair& pair);
    static FighterMove LoadMove(std::string_view text);
    static bool CheckMoveFor(const FighterMove& move, FighterApplicator::apply_target check1,
                             FighterApplicator::apply_target check2, FighterApplicator::apply_target check3);
    static std::optional<MoveIntro> LoadMoveIntro(std::string_view name);
    // "AnimationBindings/" + name from the shipped clip texts; null when there is none.
    static std::shared_ptr<const CustomAnimationBindings> LoadBindings(const std::string& name);
    // Stands in for a missing attack clip: the effect lands at once, the animation lasts 1.5 s.
    static std::shared_ptr<const CustomAnimationBindings> BlankBetaSegmentBindings();
    // A team's creature and picture, from the prototype's shipped team files.
    static std::shared_ptr<engine::Sprite> TempLoadImage(const std::string& animal_a, const std::string& animal_b);
    static AnimalImageStatsPair TempLoadDataFile(const std::string& animal_a, const std::string& animal_b);

    static void Reflect(engine::TypeBuilder<SimulatorLogic>& type);

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    void MoveCamera();
    void ReadKeys();
    void RedrawFps();
};

}  // namespace zorbel
