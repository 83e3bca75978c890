#pragma once
// The 3D stage of a battle, on the window "Battle - CONTROLLER": the arena
// background and floor, the six camera-facing figures with their ground
// shadows, the folders of figures, splats and shadows, a camera that orbits
// the arena and swoops in on the acting creature during a move, and a depth
// sort that draws nearer figures over farther ones. The camera and the sort
// run on the fixed step.
#include "battle/AnimatedFloat.h"
#include "battle/MoveAnimationDefines.h"
#include "engine/assets/AssetTypes.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/media/VideoClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace zorbel {

class BillboardCreature;
class VideoDriverNew;

// Marks nothing; kept because stored scenes name it.
class PermittedCameraAngles : public engine::Component {
    ENGINE_COMPONENT(PermittedCameraAngles, engine::Component)
};

class Battle3DController : public engine::Component {
    ENGINE_COMPONENT(Battle3DController, engine::Component)

public:
    // An interval of orbit angles in radians, start <= end, both within 0..2π.
    struct angle_range {
        float start = 0;
        float end = 0;
    };

    static inline thread_local engine::Ref<Battle3DController> Instance;
    static constexpr float kTwoPi = 6.2831855f;
    // The stepped search of ZoomInOnObject: 0.05 rad a step, never more steps
    // than it takes to go once round both ways.
    static constexpr float kSearchStep = 0.05f;
    static constexpr int kMaxSearchSteps = 126;
    static constexpr float kTabletDistance = 0.65f;

    // Set in the scene.
    std::vector<std::shared_ptr<const engine::VideoClip>> arena_background_clips;
    std::vector<std::shared_ptr<const engine::Texture2D>> arena_floors;
    std::shared_ptr<const engine::ObjectTemplate> shadow_template;
    std::shared_ptr<const engine::Material> billboard_creature_mat;
    std::shared_ptr<const engine::Material> particle_3d_mat;
    float cam_height = 2.5f;
    float cam_dist = 9;
    float cam_rotate_speed = 0.0012f;

    // Upward shift of the look-at point; the layout routines set it.
    float shift_y_height = 0;
    float curr_cam_angle_ = 0;
    std::vector<engine::Ref<engine::GameObject>> sortElements;
    engine::Ref<engine::GameObject> sortFolder;
    engine::Ref<engine::GameObject> hitSplatsFolder;
    engine::Ref<engine::GameObject> shadowsFolder;
    engine::Ref<engine::GameObject> zoom_on_obj;
    glm::vec3 zoom_on_obj_prev_pos{0};
    AnimatedFloat zoom_animated{1, 925};
    AnimatedFloat rotate_speed_animated{1, 925};
    AnimatedFloat obj_focus_amount_animated{0, 925};
    AnimatedFloat quick_rotate_animation{0, 1200};
    static inline thread_local angle_range default_range{0, kTwoPi};
    int32_t sort_timer = 0;
    engine::Ref<engine::GameObject> enemy1, enemy2, enemy3, ally1, ally2, ally3;

    void SetUp3dElements();
    // Loops the arena's background clip behind the stage, the stage taking its blend; a
    // clip the stage does not hold stops the background and is logged.
    void PlayArenaBackground(VideoDriverNew& video, int32_t arena_id);
    void SetBackgroundLerp(float percentage);
    void CreateShadow(engine::GameObject& created_for);
    void ZoomInOnObject(engine::GameObject* obj, angle_range range, float zoom_amount_lerp_to);
    void ZoomBackOut();
    static bool AllowTightFollow(const AttackAnimationDefine* beta_segment);
    angle_range GetProjectileAngleRange(const engine::GameObject* selected_target) const;
    float cam_dist_mod() const;

    // Parents `element` to the sort folder and lets it take part in the depth sort.
    void AddToSort(engine::GameObject& element);

    static void Reflect(engine::TypeBuilder<Battle3DController>& type);

protected:
    void FixedUpdate() override;

private:
    engine::GameObject* StageWindow() const;
    void PlaceCamera();
    void DepthSort();

    // The sort's elements with their distances, kept between steps so that a sort allocates nothing.
    std::vector<std::pair<float, engine::Ref<engine::GameObject>>> by_distance_;
};

}  // namespace zorbel
