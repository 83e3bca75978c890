/*
 * Dresses the battle's 3D stage and moves its camera. SetUp3dElements fills the stage window with
 * background, floor and creatures, ties each figure to its card and gives it a shadow. From then
 * on FixedUpdate does the running work: it advances the camera angle, places the camera, steps the
 * eased values and, every second step, sorts the figures by distance. ZoomInOnObject and
 * ZoomBackOut start those eased values toward new goals, so the camera arrives over the following
 * steps.
 */
#include "battle/Battle3DController.h"

#include "battle/Ally.h"
#include "battle/BattleController.h"
#include "battle/BillboardCreature.h"
#include "content/VideoDriverNew.h"
#include "engine/core/Random.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/DebugCanvasLines.h"
#include "framework/LogError.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/ShinyLook.h"
#include "framework/WindowControl.h"
#include "multiplayer/ArenaControl.h"
#include "multiplayer/PlayWithFriendsControl.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace zorbel {
namespace {

constexpr const char* kStageWindow = "Battle - 3D Elements";
constexpr int32_t kSortEverySteps = 2;

// A per-object copy of `shared`, or a blank material without one.
std::shared_ptr<engine::Material> OwnCopy(const std::shared_ptr<const engine::Material>& shared) {
    // Copying keeps a change made to one figure's material from showing on the others that use the
    // same asset.
    return std::make_shared<engine::Material>(shared ? *shared : engine::Material());
}

}  // namespace

void Battle3DController::Reflect(engine::TypeBuilder<Battle3DController>& type) {
    type.Field("arena_background_clips", &Battle3DController::arena_background_clips)
        .Field("arena_floors", &Battle3DController::arena_floors)
        .Field("shadow_template", &Battle3DController::shadow_template)
        .Field("billboard_creature_mat", &Battle3DController::billboard_creature_mat)
        .Field("particle_3d_mat", &Battle3DController::particle_3d_mat)
        .Field("cam_height", &Battle3DController::cam_height)
        .Field("cam_dist", &Battle3DController::cam_dist)
        .Field("cam_rotate_speed", &Battle3DController::cam_rotate_speed)
        .Method("SetUp3dElements", &Battle3DController::SetUp3dElements)
        .Method("SetBackgroundLerp", &Battle3DController::SetBackgroundLerp)
        .Method("ZoomBackOut", &Battle3DController::ZoomBackOut);
}

// Null when there is no window control or no such window; callers have to test the result.
engine::GameObject* Battle3DController::StageWindow() const {
    WindowControl* windows = WindowControl::Instance.get();
    return windows ? windows->GetWindow(kStageWindow).get() : nullptr;
}

void Battle3DController::PlayArenaBackground(VideoDriverNew& video, int32_t arena_id) {
    // A listed id whose clip is null counts as unknown too, just like an id out of range.
    const bool known = arena_id >= 0 && static_cast<size_t>(arena_id) < arena_background_clips.size() &&
                       arena_background_clips[static_cast<size_t>(arena_id)];
    if (!known) {
        video.StopVideoArenaBg();
        LogError("ERROR: no arena background clip " + std::to_string(arena_id));
        return;
    }
    // The video driver keeps the callback, so it holds a Ref and tests it on each call instead of
    // relying on a bare this.
    engine::Ref<Battle3DController> self(this);
    video.PlayVideoArenaBg(arena_background_clips[static_cast<size_t>(arena_id)], [self](float blend) {
        if (self) self->SetBackgroundLerp(blend);
    });
}

void Battle3DController::SetUp3dElements() {
    engine::GameObject* stage = StageWindow();
    if (stage == nullptr) {
        LogError("ERROR - SetUp3dElements without the window \"Battle - 3D Elements\"");
        return;
    }
    VideoDriverNew* video = VideoDriverNew::Instance.get();
    if (engine::GameObject* background = stage->Find("BackgroundCanvas")) {
        if (auto* canvas = background->GetComponent<engine::Canvas>()) canvas->worldCamera = engine::Camera::main();
        if (engine::GameObject* gradient = background->Find("Gradient")) {
            if (auto* image = gradient->GetComponent<engine::Image>()) {
                // The gradient gets its own material before the textures are set, which leaves the
                // shared one unchanged. SetBackgroundLerp later writes _Lerp into this same copy.
                image->material = std::make_shared<engine::Material>(image->material ? *image->material : engine::Material());
                if (video) {
                    image->material->SetTexture("_MainTex", video->rt_1);
                    image->material->SetTexture("_SecondaryTex", video->rt_2);
                }
            }
        }
    }

    ArenaControl* arena = ArenaControl::Instance.get();
    PlayWithFriendsControl* friends = PlayWithFriendsControl::Instance.get();
    // A match against friends takes the id from PlayWithFriendsControl; otherwise it is drawn at
    // random. The one id picks both the clip and the floor.
    const int32_t arena_id =
        arena && arena->playing_against_friends && friends ? friends->arena_clip_id : ArenaControl::GetRandomArenaBg();
    // Started after the gradient has its own material, so even a blend reported at once lands in
    // the copy.
    if (video) PlayArenaBackground(*video, arena_id);
    if (engine::GameObject* floor = stage->Find("Floor-Model-white")) {
        if (auto* renderer = floor->GetComponent<engine::MeshRenderer>()) {
            renderer->material = std::make_shared<engine::Material>(renderer->material ? *renderer->material : engine::Material());
            // An id without a floor texture leaves the floor with the texture it already had.
            if (arena_id >= 0 && static_cast<size_t>(arena_id) < arena_floors.size()) {
                renderer->material->set_main_texture(std::const_pointer_cast<engine::Texture2D>(arena_floors[arena_id]));
            }
        }
    }

    engine::GameObject* world_canvas = stage->Find("WorldCanvas");
    engine::GameObject* figures = world_canvas ? world_canvas->Find("sortElements") : nullptr;
    const auto figure = [&](const char* name) { return engine::Ref<engine::GameObject>(figures ? figures->Find(name) : nullptr); };
    enemy1 = figure("enemy1");
    enemy2 = figure("enemy2");
    enemy3 = figure("enemy3");
    ally1 = figure("ally1");
    ally2 = figure("ally2");
    ally3 = figure("ally3");

    // Used for all six places when there is no ArenaControl, so the loop below needs no null test.
    // It is static, so the pointers to it stay valid.
    static const AnimalImageStatsPair kNoCreature;
    const std::array<const AnimalImageStatsPair*, 6> creatures = {
        arena ? &arena->ally_0_data : &kNoCreature,  arena ? &arena->ally_1_data : &kNoCreature,
        arena ? &arena->ally_2_data : &kNoCreature,  arena ? &arena->enemy_0_data : &kNoCreature,
        arena ? &arena->enemy_1_data : &kNoCreature, arena ? &arena->enemy_2_data : &kNoCreature};
    // Must run parallel to creatures: allies at 0 to 2, enemies at 3 to 5. For i = 4 the loop
    // pairs the figure enemy2 with enemy_1_data and, as 4 % 3 is 1, with the card
    // battle->enemies[1].
    const std::array<engine::Ref<engine::GameObject>, 6> order = {ally1, ally2, ally3, enemy1, enemy2, enemy3};
    BattleController* battle = BattleController::Instance.get();
    for (size_t i = 0; i < order.size(); ++i) {
        auto* billboard = order[i] ? order[i]->GetComponent<BillboardCreature>() : nullptr;
        if (billboard == nullptr) continue;
        const std::string shiny = creatures[i]->stats.Get("Shiny");
        if (engine::Image* img = billboard->img.get()) {
            img->material = OwnCopy(shiny.empty() ? billboard_creature_mat : ShinyToMaterial(shiny, true));
            img->sprite = creatures[i]->image_sprite;
        }
        // Without a battle the figure still shows its picture but is linked to no card.
        if (battle == nullptr) continue;
        const auto& side = i < 3 ? battle->allies : battle->enemies;
        if (i % 3 < side.size() && side[i % 3]) {
            // The link goes both ways: the card reaches its figure through model_3d_og, the figure
            // its card through original.
            side[i % 3]->model_3d_og = order[i];
            billboard->original = side[i % 3];
        }
    }

    // The folders are set before the CreateShadow calls below, which use shadowsFolder as the
    // parent.
    sortFolder = figures;
    hitSplatsFolder = world_canvas ? world_canvas->Find("hitSplats") : nullptr;
    shadowsFolder = world_canvas ? world_canvas->Find("shadows") : nullptr;
    for (const auto& element : order) {
        if (element) sortElements.push_back(element);
    }
    default_range = {0, kTwoPi};
    for (const auto& element : {enemy1, enemy2, enemy3, ally1, ally2, ally3}) {
        if (element) CreateShadow(*element);
    }
    curr_cam_angle_ = 0.5f;
}

void Battle3DController::SetBackgroundLerp(float percentage) {
    engine::GameObject* stage = StageWindow();
    engine::GameObject* gradient = stage ? stage->Find("BackgroundCanvas/Gradient") : nullptr;
    auto* image = gradient ? gradient->GetComponent<engine::Image>() : nullptr;
    if (image && image->material) image->material->SetFloat("_Lerp", percentage);
}

// Does nothing without a template or a BillboardCreature. Both are tested before the clone is
// made, so no shadow is left without an owner to hold it.
void Battle3DController::CreateShadow(engine::GameObject& created_for) {
    auto* billboard = created_for.GetComponent<BillboardCreature>();
    if (!shadow_template || shadow_template->root() == nullptr || billboard == nullptr) return;
    engine::GameObject& shadow = engine::Instantiate(*shadow_template->root(), shadowsFolder.get());
    shadow.transform().SetLocalScale({1, 1, 1});
    billboard->shadow = shadow.GetComponent<engine::Image>();
}

// The element gets its drawing place at the next DepthSort, at most two steps later. It need not
// be taken out again: DepthSort drops elements that no longer exist.
void Battle3DController::AddToSort(engine::GameObject& element) {
    if (sortFolder) element.SetParent(sortFolder.get(), false);
    sortElements.push_back(&element);
}

// Zoom, orbit speed and focus ease together; the orbit slows to a fifth of cam_rotate_speed. If
// the camera stands outside the range, a quick turn brings it to the nearest edge the search
// finds.
void Battle3DController::ZoomInOnObject(engine::GameObject* obj, angle_range range, float zoom_amount_lerp_to) {
    zoom_on_obj = obj;
    zoom_animated.AnimateTo(zoom_amount_lerp_to);
    rotate_speed_animated.AnimateTo(0.2f);
    obj_focus_amount_animated.AnimateTo(1);

    const float a = curr_cam_angle_;
    // A range may not run across zero: with start above end no angle is inside, and the search
    // ends in the jump to range.start.
    const auto inside = [&](float angle) { return range.start <= angle && angle <= range.end; };
    if (inside(a)) return;
    // Turn the shorter way round; the unwrapped start keeps the eased jump free of a visible wrap.
    float up = a, down = a, start_up = a, start_down = a;
    // From a = 6.0 toward the range 1.04 to 1.32, up passes kTwoPi and start_up becomes about
    // -0.28. Up arrives after some 1.32 radians, long before down, and the turn eases from -0.28
    // to about 1.04 instead of running back from 6.0.
    for (int step = 0; step < kMaxSearchSteps; ++step) {
        up += kSearchStep;
        if (up > kTwoPi) {
            up -= kTwoPi;
            start_up -= kTwoPi;
        }
        down -= kSearchStep;
        if (down < 0) {
            down += kTwoPi;
            start_down += kTwoPi;
        }
        if (inside(up)) {
            // Has to be written before AnimateTo, which takes curr_value as the start of the
            // easing.
            quick_rotate_animation.curr_value = start_up;
            quick_rotate_animation.AnimateTo(up);
            return;
        }
        if (inside(down)) {
            quick_rotate_animation.curr_value = start_down;
            quick_rotate_animation.AnimateTo(down);
            return;
        }
    }
    // A range narrower than one step: no search reaches it, so go straight to its start.
    quick_rotate_animation.animation_playing = false;
    curr_cam_angle_ = range.start;
}

// zoom_on_obj stays set, so the look-at point keeps following the object while its share fades to
// 0. The camera angle is not turned back.
void Battle3DController::ZoomBackOut() {
    zoom_animated.AnimateTo(1);
    rotate_speed_animated.AnimateTo(1);
    obj_focus_amount_animated.AnimateTo(0);
}

bool Battle3DController::AllowTightFollow(const AttackAnimationDefine* beta_segment) {
    if (beta_segment == nullptr) return true;
    // Attacks that send something across the arena need the wide view.
    static constexpr std::array<std::string_view, 7> kWide = {
        "AttackThrowLargeProjectile", "AttackProjectileBarrage", "AttackThrowSmallProjectile", "AttackSkyBarrage",
        "AttackTelepathic",           "AttackEnemyRunAway",      "AttackMeteor"};
    // The names are compared exactly, so another attack that needs the wide view has to be added
    // to the list. A null segment allows the tight follow.
    return std::find(kWide.begin(), kWide.end(), beta_segment->animation_name) == kWide.end();
}

// The angles are in radians, as PlaceCamera uses them. Near 1.57 the sine is 1 and the camera
// stands on the +x side, for a target among the allies; near 4.71 it is -1, for one among the
// enemies.
Battle3DController::angle_range Battle3DController::GetProjectileAngleRange(const engine::GameObject* selected_target) const {
    static constexpr std::array<angle_range, 3> kOpponent = {{{4.9f, 5.26f}, {4.4f, 4.96f}, {4.12f, 4.55f}}};
    static constexpr std::array<angle_range, 3> kPlayer = {{{1.04f, 1.32f}, {1.35f, 1.77f}, {1.71f, 2.15f}}};
    if (const BattleController* battle = BattleController::Instance.get(); battle && selected_target) {
        for (size_t slot = 0; slot < 3; ++slot) {
            // The target is compared with the card's GameObject, not with its figure on the stage;
            // a figure passed here would match no slot.
            if (slot < battle->enemies.size() && battle->enemies[slot] &&
                &battle->enemies[slot]->gameObject() == selected_target) {
                return kOpponent[slot];
            }
            if (slot < battle->allies.size() && battle->allies[slot] &&
                &battle->allies[slot]->gameObject() == selected_target) {
                return kPlayer[slot];
            }
        }
    }
    // The whole circle: an angle between 0 and kTwoPi already lies inside it, so ZoomInOnObject
    // makes no turn.
    return {0, kTwoPi};
}

float Battle3DController::cam_dist_mod() const { return ScreenResolutionUtils::is_tablet() ? kTabletDistance : 1.0f; }

void Battle3DController::FixedUpdate() {
    // Only the position is kept for the camera, so once the object is gone the view holds its last
    // place instead of jumping.
    if (zoom_on_obj) zoom_on_obj_prev_pos = zoom_on_obj->transform().position();
    // A quick turn suspends the slow orbit. Its start may lie outside 0 to kTwoPi, but its goal
    // does not, so the orbit resumes from a wrapped angle.
    if (quick_rotate_animation.animation_playing) {
        quick_rotate_animation.Process();
        curr_cam_angle_ = quick_rotate_animation.curr_value;
    } else {
        curr_cam_angle_ += cam_rotate_speed * rotate_speed_animated.curr_value;
        if (curr_cam_angle_ >= kTwoPi) curr_cam_angle_ -= kTwoPi;
    }
    PlaceCamera();
    zoom_animated.Process();
    rotate_speed_animated.Process();
    obj_focus_amount_animated.Process();
    // Sorting needs the camera's position, so it comes after PlaceCamera in the step.
    if (--sort_timer <= 0) {
        DepthSort();
        sort_timer = kSortEverySteps;
    }
}

void Battle3DController::PlaceCamera() {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    const float focus = std::clamp(obj_focus_amount_animated.curr_value, 0.0f, 1.0f);
    // With focus 0 the camera looks at the stage's origin, with 1 at the object; shift_y_height is
    // added in both cases.
    const glm::vec3 look_at = zoom_on_obj_prev_pos * focus + glm::vec3(0, 1, 0) * shift_y_height;
    const float a = curr_cam_angle_;
    // Angle 0 puts the camera on the +z side. Zoom and tablet factor scale height and distance
    // alike, so the viewing slope stays the same and a smaller zoom value means closer.
    const glm::vec3 offset = glm::vec3(std::sin(a) * cam_dist, cam_height, std::cos(a) * cam_dist) *
                             zoom_animated.curr_value * cam_dist_mod();
    // The position goes first because LookAt turns the camera from where it stands.
    camera->transform().SetPosition(look_at + offset);
    camera->transform().LookAt(look_at, {0, 1, 0});
}

void Battle3DController::DepthSort() {
    // Dead elements go first, even without a camera: the loops below dereference each element
    // untested.
    std::erase_if(sortElements, [](const engine::Ref<engine::GameObject>& element) { return !element; });
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    const glm::vec3 eye = camera->transform().position();
    by_distance_.clear();
    for (const auto& element : sortElements) by_distance_.emplace_back(glm::distance(element->transform().position(), eye), element);
    // Farthest first: later siblings are drawn on top. Equals keep their order
    // (an insertion sort, for the few figures on the stage).
    for (auto next = by_distance_.begin(); next != by_distance_.end(); ++next) {
        // Finds the first nearer element in the part already sorted, and the rotate moves the new
        // one in front of it: with 9, 5 sorted and 7 next, the result is 9, 7, 5.
        const auto place = std::upper_bound(by_distance_.begin(), next, *next,
                                            [](const auto& a, const auto& b) { return a.first > b.first; });
        std::rotate(place, next, next + 1);
    }
    // There is one entry per element, so the sizes match. Writing the order back lets the next
    // sort start from it, which keeps equal distances from swapping places.
    for (size_t i = 0; i < by_distance_.size(); ++i) {
        sortElements[i] = by_distance_[i].second;
        sortElements[i]->SetSiblingIndex(static_cast<int>(i));
    }
}

namespace {

// On a phone the stage's camera rises with the bottom line.
void ReArrange3DBattleCamHeight(DebugCanvasLines& lines) {
    Battle3DController* stage = Battle3DController::Instance.get();
    if (!stage) return;
    // A bottom line of 8.75 gives -0.35, one of 28.75 gives -0.725. PlaceCamera adds the shift to
    // the look-at point and so to the camera as well: the view slides without tilting.
    stage->shift_y_height = ScreenResolutionUtils::is_tablet() ? 0.0f : (lines.screenPercentageBottom - 8.75f) * -0.01875f - 0.35f;
}

}  // namespace

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::PermittedCameraAngles);
ENGINE_REGISTER_COMPONENT(zorbel::Battle3DController);
ZORBEL_RE_ARRANGER("ReArrange3DBattleCamHeight", &zorbel::ReArrange3DBattleCamHeight);
