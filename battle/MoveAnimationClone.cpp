/*
 * Replays a move animation, authored on a pair of reference figures, on clones that stand at other
 * spots. The constructor records where the clones start and how large they are. Each
 * UpdateAnimation then measures how far a reference figure has travelled between the reference
 * start spots, as a fraction, and puts the clone at the same fraction between the recorded spots.
 * The finer motion comes from marker objects, whose transform and opacity are copied onto the
 * matching layers of the clone.
 */
#include "battle/MoveAnimationClone.h"

#include "battle/BattleController.h"
#include "battle/BillboardCreature.h"
#include "battle/Projectile3D.h"
#include "engine/ui/CanvasGroup.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace zorbel {
namespace {

// Turns marker offsets from reference units into world units; scales and rotations have no length
// in them and are copied as they are.
constexpr float s = BillboardCreature::motion_downscaler;

glm::vec3 Lerp(const glm::vec3& p, const glm::vec3& q, float t) { return p + (q - p) * t; }

engine::GameObject* Marker(const engine::GameObject* reference) {
    // Found by name below the reference figure; a null reference simply gives no marker, and
    // callers then skip the copy.
    return reference ? reference->Find("relative_to_position_marker") : nullptr;
}

float GroupAlpha(const engine::GameObject& marker) {
    const auto* group = marker.GetComponent<engine::CanvasGroup>();
    // A marker without a canvas group counts as fully opaque.
    return group ? group->alpha.value() : 1.0f;
}

glm::vec3 ScalerScale(const engine::GameObject& figure) {
    const auto* billboard = figure.GetComponent<BillboardCreature>();
    // A figure without a billboard or scaler counts as having scale 1, so there is something to
    // interpolate from.
    return billboard && billboard->scaler ? billboard->scaler->transform().localScale() : glm::vec3(1);
}

// The marker's scale, position (scaled into the world) and turn onto `part`.
void CopyMarker(const engine::GameObject& marker, engine::GameObject& part, bool with_rotation = true) {
    part.transform().SetLocalScale(marker.transform().localScale());
    part.transform().SetLocalPosition(marker.transform().localPosition() * s);
    if (with_rotation) part.transform().SetLocalRotation(marker.transform().localRotation());
}

// The attack layer of a clone: its marker part follows the reference's marker.
void CopyAttackLayer(const engine::GameObject* reference, engine::GameObject& clone) {
    const engine::GameObject* marker = Marker(reference);
    auto* billboard = clone.GetComponent<BillboardCreature>();
    if (marker == nullptr || billboard == nullptr || !billboard->relative_to_position_marker) return;
    CopyMarker(*marker, *billboard->relative_to_position_marker);
    billboard->SetRelativeToPositionMarkerAlpha(GroupAlpha(*marker));
}

void CopyIntroLayer(const engine::GameObject* reference, engine::GameObject& clone) {
    const engine::GameObject* marker = Marker(reference);
    auto* billboard = clone.GetComponent<BillboardCreature>();
    // Intros go to a layer of their own, so an intro that loops on during the attack does not
    // overwrite the attack's marker motion.
    if (marker == nullptr || billboard == nullptr || !billboard->intro_and_mods) return;
    CopyMarker(*marker, *billboard->intro_and_mods);
    billboard->SetIntroAndModsAlpha(GroupAlpha(*marker));
}

// The clone's spot and size along the line between the two start spots.
void PlaceAlong(engine::GameObject& clone, const glm::vec3& from_pos, const glm::vec3& to_pos,
                const glm::vec3& from_scale, const glm::vec3& to_scale, float t) {
    // The position takes t unclamped, so a figure may lunge past its goal, while the size below is
    // clamped to stay between the two start sizes. From x = 2 to x = 6, a t of 1.25 gives x = 7
    // with the size of the far end.
    clone.transform().SetLocalPosition(Lerp(from_pos, to_pos, t));
    auto* billboard = clone.GetComponent<BillboardCreature>();
    if (billboard && billboard->scaler) {
        billboard->scaler->transform().SetLocalScale(Lerp(from_scale, to_scale, std::clamp(t, 0.0f, 1.0f)));
    }
}

}  // namespace

MoveAnimationClone::MoveAnimationClone(engine::GameObject& attacker_clone, engine::GameObject* defender_clone,
                                       std::vector<engine::Ref<engine::GameObject>> projectile_clones,
                                       engine::GameObject& attacker_og, engine::GameObject* defender_og)
    : attacker_og_(&attacker_og),
      defender_og_(defender_og),
      attacker_clone_3d(&attacker_clone),
      defender_clone_3d(defender_clone),
      projectile_clones_3d(std::move(projectile_clones)) {
    // The clones must already stand at their rest spots here: UpdateAnimation moves them and
    // measures from these records, not from where they are now.
    attacker_start_pos_3d = attacker_clone.transform().localPosition();
    attacker_start_scale_3d = ScalerScale(attacker_clone);
    if (defender_clone) {
        defender_start_pos_3d = defender_clone->transform().localPosition();
        defender_start_scale_3d = ScalerScale(*defender_clone);
    }
}

float MoveAnimationClone::InverseLerp(const glm::vec3& a, const glm::vec3& b, const glm::vec3& input) {
    const glm::vec3 line = b - a;
    const float length_squared = glm::dot(line, line);
    // Equal ends would divide by zero below.
    if (length_squared == 0) return 0;
    // Projects the input onto the line, so sideways offset is dropped. With A at the origin, B at
    // (4, 0, 0) and input (1, 3, 0), the dot product is 4 and the squared length 16, giving 0.25.
    return glm::dot(line, input - a) / length_squared;
}

void MoveAnimationClone::UpdateAnimation() {
    const BattleController* battle = BattleController::Instance.get();
    engine::GameObject* attacker = attacker_clone_3d.get();
    if (battle == nullptr || attacker == nullptr) return;
    const engine::GameObject* reference_attacker = battle->hypothetical_ally.get();
    const engine::GameObject* reference_defender = battle->hypothetical_enemy.get();
    // Both layers are copied before the check for a defender, so a move on oneself still shows its
    // motion on the spot.
    CopyAttackLayer(reference_attacker, *attacker);
    CopyIntroLayer(battle->hypothetical_ally_intros.get(), *attacker);

    engine::GameObject* defender = defender_clone_3d.get();
    if (defender == nullptr) return;  // a move on oneself keeps its spot and size
    const glm::vec3& a = battle->hypothetical_ally_start_pos;
    const glm::vec3& b = battle->hypothetical_enemy_start_pos;

    // The two lists may differ in length, so only the pairs that exist in both are followed.
    const size_t projectiles = std::min(battle->hypothetical_ally_projectiles.size(), projectile_clones_3d.size());
    for (size_t i = 0; i < projectiles; ++i) {
        const engine::GameObject* reference = battle->hypothetical_ally_projectiles[i].get();
        engine::GameObject* projectile = projectile_clones_3d[i].get();
        if (reference == nullptr || projectile == nullptr) continue;
        const float t = InverseLerp(a, b, reference->transform().localPosition());
        projectile->transform().SetLocalPosition(Lerp(attacker_start_pos_3d, defender_start_pos_3d, t));
        // The clip shows and hides projectiles by switching the reference object on and off.
        projectile->SetActive(reference->activeSelf());
        auto* parts = projectile->GetComponent<Projectile3D>();
        if (parts == nullptr) continue;
        if (parts->scaler) {
            parts->scaler->transform().SetLocalScale(
                Lerp(attacker_start_scale_3d, defender_start_scale_3d, std::clamp(t, 0.0f, 1.0f)));
        }
        const engine::GameObject* marker = Marker(reference);
        if (marker && parts->relative_to_position_marker) {
            // A projectile takes the marker's scale and offset but keeps its own marker part's
            // rotation.
            CopyMarker(*marker, *parts->relative_to_position_marker, /*with_rotation=*/false);
        }
    }

    if (reference_attacker) {
        // With reference spots at x = 0 and x = 100, a reference attacker at x = 50 gives 0.5,
        // which puts the clone midway between the real fighters.
        PlaceAlong(*attacker, attacker_start_pos_3d, defender_start_pos_3d, attacker_start_scale_3d,
                   defender_start_scale_3d, InverseLerp(a, b, reference_attacker->transform().localPosition()));
    }
    if (reference_defender) {
        // All the ends are swapped for the defender, so 0 means its own rest spot and 1 the
        // attacker's.
        PlaceAlong(*defender, defender_start_pos_3d, attacker_start_pos_3d, defender_start_scale_3d,
                   attacker_start_scale_3d, InverseLerp(b, a, reference_defender->transform().localPosition()));
    }
    CopyAttackLayer(reference_defender, *defender);
}

}  // namespace zorbel
