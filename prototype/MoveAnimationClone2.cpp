/*
 * Plays authored clips on copies of two fighters by turning points of a flat layout into places
 * between the fighters. Init records the starting poses and has to run before UpdateAnimation,
 * whose samples are written over those recorded values. An update samples the intro, then for an
 * attack handles projectiles, attacker, defender and sizes, and sets the opacity at the end.
 * Sampled values stay in members between updates, so what a clip leaves alone keeps its last
 * value. Copies and fighters are held through references that may be empty, so they are tested
 * before use.
 */
#include "prototype/MoveAnimationClone2.h"

#include "battle/BillboardCreature.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "prototype/Fighter3D.h"
#include "prototype/Fighter3DInstance.h"
#include "prototype/Fighter3DProjectile.h"
#include "prototype/SimulatorLogic.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

namespace zorbel {
namespace {

// These strings are the paths under which the clips' curves are looked up, so they have to match
// the clips exactly.
constexpr const char* kAlly = "hypothetical_ally";
constexpr const char* kEnemy = "hypothetical_enemy";
constexpr const char* kAllyMarker = "hypothetical_ally/relative_to_position_marker";
constexpr const char* kEnemyMarker = "hypothetical_enemy/relative_to_position_marker";
// The two ends of the layout's axis. A point at y 136.5 lies at 136.5 / 273 = 0.5, halfway from
// ally to enemy.
constexpr glm::vec3 kLayoutAlly{0, 0, 0};
constexpr glm::vec3 kLayoutEnemy{0, MoveAnimationClone2::kLayoutEnemyY, 0};
// Passed when marker positions are sampled. Layout points are sampled with 1 instead, which keeps
// them in the same units as kLayoutEnemyY.
constexpr float kDownscale = BillboardCreature::motion_downscaler;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// A sampled rotation need not have unit length. One of length zero has no direction and becomes
// the identity, which avoids a division by zero.
glm::quat Normalised(const glm::quat& q) {
    const float length = glm::length(q);
    return length > 0 ? q / length : glm::quat(1, 0, 0, 0);
}

engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& node) {
    engine::GameObject* object = node.get();
    return object ? &object->transform() : nullptr;
}

// Null has two causes here: the copy is gone, or the fighter it was made from is gone.
const Fighter3D* ViewOf(const engine::Ref<Fighter3DInstance>& copy) {
    const Fighter3DInstance* instance = copy.get();
    return instance ? instance->original.get() : nullptr;
}

// Samples a marker node's pose into the recorded values and applies them.
void SampleMarker(const CustomAnimationBindings& clip, const char* path, float T, glm::vec3& scale,
                  glm::vec3& position, glm::quat& rotation, engine::Transform* node) {
    clip.SampleLocalScale(path, T, scale, 1);
    clip.SampleLocalPosition(path, T, position, kDownscale);
    clip.SampleLocalRotation(path, T, rotation, 1);
    // Without a node the values are still recorded. With one, only the node gets the normalised
    // rotation; the recorded one stays as sampled.
    if (node == nullptr) return;
    node->SetLocalScale(scale);
    node->SetLocalPosition(position);
    node->SetLocalRotation(Normalised(rotation));
}

// Destroys the whole object that carries the component, not just the component. An empty reference
// is skipped.
template <class T>
void DestroyObjectOf(const engine::Ref<T>& component) {
    if (T* alive = component.get()) engine::Destroy(alive->gameObject());
}

void SetMasterAlpha(const engine::Ref<Fighter3DInstance>& copy, float alpha) {
    if (const Fighter3DInstance* instance = copy.get()) {
        if (engine::Material* material = instance->QuadMaterial()) material->SetFloat("_MasterAlpha", alpha);
    }
}

}  // namespace

// Whether there was a defender is stored separately, because an empty defender_clone could mean
// either a move cast on oneself or a copy that has since been destroyed.
MoveAnimationClone2::MoveAnimationClone2(Fighter3DInstance* attacker, Fighter3DInstance* defender)
    : attacker_clone(attacker), defender_clone(defender), has_defender_(defender != nullptr) {}

// Projects v onto the line, so sideways offsets drop out. From (0, 0, 0) to (0, 273, 0), the point
// (50, 546, 0) gives 273 * 546 / (273 * 273) = 2.
float MoveAnimationClone2::Vector3InverseLerp(const glm::vec3& A, const glm::vec3& B, const glm::vec3& v) {
    const glm::vec3 ab = B - A;
    const float length_squared = glm::dot(ab, ab);
    return length_squared == 0 ? 0.0f : glm::dot(ab, v - A) / length_squared;
}

// Reads the fighter and not its copy: the copy is what travels, and measuring from it would move
// the start of the way along with it.
glm::vec3 MoveAnimationClone2::AttackerPosition() const {
    const Fighter3D* view = ViewOf(attacker_clone);
    return view ? view->transform().position() : attacker_clone_original_transform_position;
}

glm::vec3 MoveAnimationClone2::DefenderPosition() const {
    // A move cast on oneself has no defender: what it throws follows the attacker.
    if (!has_defender_) return AttackerPosition();
    const Fighter3D* view = ViewOf(defender_clone);
    return view ? view->transform().position() : defender_clone_original_transform_position;
}

void MoveAnimationClone2::Init(bool scale_to_defender) {
    scale_attacker_to_defender_size = scale_to_defender;
    // The nodes' present pose becomes the starting value, so parts that a clip does not animate
    // keep the pose they had in the scene instead of the member defaults.
    if (Fighter3DInstance* attacker = attacker_clone.get()) {
        if (engine::Transform* marker = TransformOf(attacker->relative_to_position_marker)) {
            attacker_relativeToPositionMarker_localScale = marker->localScale();
            attacker_relativeToPositionMarker_localPosition = marker->localPosition();
            attacker_relativeToPositionMarker_localRotation = marker->localRotation();
        }
        if (engine::Transform* intro = TransformOf(attacker->intro_and_mods)) {
            attacker_introAndMods_localScale = intro->localScale();
            attacker_introAndMods_localPosition = intro->localPosition();
            attacker_introAndMods_localRotation = intro->localRotation();
        }
    }
    if (Fighter3DInstance* defender = defender_clone.get()) {
        if (engine::Transform* marker = TransformOf(defender->relative_to_position_marker)) {
            defender_relativeToPositionMarker_localScale = marker->localScale();
            defender_relativeToPositionMarker_localPosition = marker->localPosition();
            defender_relativeToPositionMarker_localRotation = marker->localRotation();
        }
    }
    // Both ends of the way are known from the start, so the attacker's copy
    // never heads for the world origin before a defender position is recorded.
    attacker_clone_original_transform_position = AttackerPosition();
    defender_clone_original_transform_position = DefenderPosition();

    const bool has_defender = has_defender_;
    const Fighter3DInstance* attacker = attacker_clone.get();
    const Fighter3DInstance* defender = defender_clone.get();
    // Works the starting layout points back from where the copies stand. A copy on its own fighter
    // gives 0 and so its own end of the layout. With 0.25, the attacker starts at y 68.25 and the
    // defender, measured from the other end, at 204.75.
    const float a = has_defender && attacker
                        ? Vector3InverseLerp(attacker_clone_original_transform_position,
                                             defender_clone_original_transform_position, attacker->transform().position())
                        : 0.0f;
    const float d = has_defender && defender
                        ? Vector3InverseLerp(defender_clone_original_transform_position,
                                             attacker_clone_original_transform_position, defender->transform().position())
                        : 0.0f;
    curr_sim_vec_attacker = Lerp(kLayoutAlly, kLayoutEnemy, Clamp01(a));
    curr_sim_vec_defender = Lerp(kLayoutEnemy, kLayoutAlly, Clamp01(d));
    // Slots start empty; UpdateProjectile fills one when the clip first shows that projectile.
    projectile_clones = {};
}

void MoveAnimationClone2::UpdateAnimation(float intro_T, const CustomAnimationBindings* intro_clip, float attack_T,
                                          const CustomAnimationBindings& attack_clip) {
    // The intro is sampled for both animation types, while the attack clip is used only for an
    // attack.
    if (intro_clip && attacker_clone) SampleIntro(intro_T, *intro_clip);
    if (animation_type == animation_type_t::attack) {
        for (int i = 0; i < kProjectiles; ++i) UpdateProjectile(i, attack_T, attack_clip);
        if (attacker_clone) SampleAttacker(attack_T, attack_clip);
        if (defender_clone) SampleDefender(attack_T, attack_clip);
        // Has to follow the two samplers, because it reads the distances they have just stored.
        BlendScales();
    }
    // Runs for an intro alone too, so that its fade reaches the material, and comes last because
    // it needs this update's alphas.
    ApplyOpacity();
}

void MoveAnimationClone2::SampleIntro(float intro_T, const CustomAnimationBindings& intro_clip) {
    // The intro clip animates the ally's marker path, but the result goes to the intro_and_mods
    // node. The attack clip's use of the same path goes to another node, so the two motions do not
    // overwrite each other.
    SampleMarker(intro_clip, kAllyMarker, intro_T, attacker_introAndMods_localScale, attacker_introAndMods_localPosition,
                 attacker_introAndMods_localRotation, TransformOf(attacker_clone->intro_and_mods));
    intro_clip.SampleCanvasGroupAlpha(kAllyMarker, intro_T, attacker_introModsAnimation_alpha);
}

void MoveAnimationClone2::SampleAttacker(float attack_T, const CustomAnimationBindings& attack_clip) {
    attack_clip.SampleLocalPosition(kAlly, attack_T, curr_sim_vec_attacker, 1);
    anm_dist_to_defender = Vector3InverseLerp(kLayoutAlly, kLayoutEnemy, curr_sim_vec_attacker);
    // Recorded anew on each update, so the way follows a fighter that moves. Once the fighter is
    // gone, its last place stays in use.
    if (const Fighter3D* view = ViewOf(attacker_clone)) attacker_clone_original_transform_position = view->transform().position();
    // The distance is not clamped: y 273 puts the copy on the defender's spot, and y 300 gives
    // about 1.1 and carries it past.
    attacker_clone->transform().SetPosition(
        Lerp(attacker_clone_original_transform_position, defender_clone_original_transform_position, anm_dist_to_defender));
    SampleMarker(attack_clip, kAllyMarker, attack_T, attacker_relativeToPositionMarker_localScale,
                 attacker_relativeToPositionMarker_localPosition, attacker_relativeToPositionMarker_localRotation,
                 TransformOf(attacker_clone->relative_to_position_marker));
    attack_clip.SampleCanvasGroupAlpha(kAllyMarker, attack_T, attacker_attackAnimation_alpha);
}

void MoveAnimationClone2::SampleDefender(float attack_T, const CustomAnimationBindings& attack_clip) {
    attack_clip.SampleLocalPosition(kEnemy, attack_T, curr_sim_vec_defender, 1);
    // Measured from the enemy's end, so y 273 gives 0, the defender's own place, and y 0 gives 1,
    // the attacker's. The move below uses the attacker position that SampleAttacker recorded
    // earlier in the same update.
    anm_dist_from_attacker = Vector3InverseLerp(kLayoutEnemy, kLayoutAlly, curr_sim_vec_defender);
    if (const Fighter3D* view = ViewOf(defender_clone)) defender_clone_original_transform_position = view->transform().position();
    defender_clone->transform().SetPosition(
        Lerp(defender_clone_original_transform_position, attacker_clone_original_transform_position, anm_dist_from_attacker));
    SampleMarker(attack_clip, kEnemyMarker, attack_T, defender_relativeToPositionMarker_localScale,
                 defender_relativeToPositionMarker_localPosition, defender_relativeToPositionMarker_localRotation,
                 TransformOf(defender_clone->relative_to_position_marker));
    attack_clip.SampleCanvasGroupAlpha(kEnemyMarker, attack_T, defender_relativeToPositionMarker_alpha);
}

void MoveAnimationClone2::BlendScales() {
    if (!scale_attacker_to_defender_size) return;
    const Fighter3DInstance* attacker = attacker_clone.get();
    const Fighter3DInstance* defender = defender_clone.get();
    const Fighter3D* attacker_view = ViewOf(attacker_clone);
    const Fighter3D* defender_view = ViewOf(defender_clone);
    // Both copies and both fighters are needed, since each copy's size is mixed from the two
    // fighters' scales.
    if (!attacker || !defender || !attacker_view || !defender_view) return;
    // With scales 1 and 3, a copy halfway along gets 2. Distances are clamped here, unlike for
    // positions, so a copy that overshoots does not grow or shrink beyond the other fighter's
    // size.
    if (engine::Transform* scaler = TransformOf(attacker->scaler))
        scaler->SetLocalScale(glm::vec3(Lerp(attacker_view->scale, defender_view->scale, Clamp01(anm_dist_to_defender))));
    if (engine::Transform* scaler = TransformOf(defender->scaler))
        scaler->SetLocalScale(glm::vec3(Lerp(defender_view->scale, attacker_view->scale, Clamp01(anm_dist_from_attacker))));
}

void MoveAnimationClone2::ApplyOpacity() {
    SetMasterAlpha(defender_clone, defender_relativeToPositionMarker_alpha);
    // The attacker's two fades multiply, so 0.5 in the intro and 0.5 in the attack show as 0.25.
    // The defender plays no intro and has a single alpha.
    SetMasterAlpha(attacker_clone, attacker_attackAnimation_alpha * attacker_introModsAnimation_alpha);
}

void MoveAnimationClone2::UpdateProjectile(int i, float attack_T, const CustomAnimationBindings& attack_clip) {
    // Clips number projectiles from 1, so slot 0 plays "hypothetical_Projectile1". The index is
    // used on the arrays unchecked and has to be from 0 to kProjectiles - 1.
    const std::string path = "hypothetical_Projectile" + std::to_string(i + 1);
    // A clip without an m_IsActive curve for this path never shows the projectile.
    const bool shown = attack_clip.FindCurve(path, "m_IsActive") && attack_clip.SampleBool(path, "m_IsActive", attack_T);
    auto& slot = projectile_clones[static_cast<size_t>(i)];
    if (!shown) {
        // A hidden projectile is destroyed, not switched off; if the clip shows it again, a new
        // copy is made.
        DestroyObjectOf(slot);
        slot = nullptr;
        return;
    }
    if (!slot) {
        const SimulatorLogic* world = SimulatorLogic::Instance.get();
        const auto& projectile_template = world ? world->fighter_projectile_template : nullptr;
        // Without a world or a template nothing is made, and the slot stays empty so that the next
        // update tries again.
        if (!projectile_template || projectile_template->root() == nullptr) return;
        engine::GameObject& copy = engine::Instantiate(*projectile_template->root());
        copy.SetActive(true);
        slot = copy.GetComponent<Fighter3DProjectile>();
        if (!slot) return;
        // Axes the clip leaves alone keep the template's pose.
        if (engine::Transform* marker = TransformOf(slot->relative_to_position_marker)) {
            projectile_relativeToPositionMarker_localScale[static_cast<size_t>(i)] = marker->localScale();
            projectile_relativeToPositionMarker_localPosition[static_cast<size_t>(i)] = marker->localPosition();
        }
        const Fighter3D* attacker_view = ViewOf(attacker_clone);
        if (engine::GameObject* glow = slot->quad.get()) {
            if (auto* renderer = glow->GetComponent<engine::MeshRenderer>()) {
                const engine::Material* shared = renderer->material.get();
                // The material is copied before it is coloured; setting the glow on a shared one
                // would recolour other projectiles too.
                renderer->material = std::make_shared<engine::Material>(shared ? *shared : engine::Material());
                renderer->material->SetColor("_GlowCol", attacker_view ? attacker_view->particle_color : engine::Color::clear());
            }
        }
    }
    Fighter3DProjectile& projectile = *slot;
    glm::vec3& layout_point = projectile_localPosition[static_cast<size_t>(i)];
    attack_clip.SampleLocalPosition(path, attack_T, layout_point, 1);
    const float t = Vector3InverseLerp(kLayoutAlly, kLayoutEnemy, layout_point);
    // Uses the fighters' positions of this moment, so a projectile in flight follows them. For a
    // move cast on oneself both ends are the attacker, and t makes no difference.
    projectile.transform().SetPosition(Lerp(AttackerPosition(), DefenderPosition(), t));
    if (scale_attacker_to_defender_size) {
        const Fighter3D* attacker_view = ViewOf(attacker_clone);
        const Fighter3D* defender_view = ViewOf(defender_clone);
        if (attacker_view && defender_view) {
            if (engine::Transform* scaler = TransformOf(projectile.scaler))
                scaler->SetLocalScale(glm::vec3(Lerp(attacker_view->scale, defender_view->scale, Clamp01(t))));
        }
    }
    const std::string marker_path = path + "/relative_to_position_marker";
    glm::vec3& marker_scale = projectile_relativeToPositionMarker_localScale[static_cast<size_t>(i)];
    glm::vec3& marker_position = projectile_relativeToPositionMarker_localPosition[static_cast<size_t>(i)];
    // Just scale and position are sampled for a projectile's marker; unlike the fighters' markers,
    // its rotation is left as the template has it.
    attack_clip.SampleLocalScale(marker_path, attack_T, marker_scale, 1);
    attack_clip.SampleLocalPosition(marker_path, attack_T, marker_position, kDownscale);
    if (engine::Transform* marker = TransformOf(projectile.relative_to_position_marker)) {
        marker->SetLocalScale(marker_scale);
        marker->SetLocalPosition(marker_position);
    }
}

// Empty references are passed over, so this also works without a defender and with projectiles
// that were not shown.
void MoveAnimationClone2::DestroyCopies() {
    DestroyObjectOf(attacker_clone);
    DestroyObjectOf(defender_clone);
    for (auto& projectile : projectile_clones) DestroyObjectOf(projectile);
}

}  // namespace zorbel
