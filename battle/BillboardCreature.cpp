/*
 * Keeps a battle figure's picture, tint, opacity and ground shadow up to date. Each opacity setter
 * stores one factor and has the product of all four written to "_MasterAlpha", while Update writes
 * the tint and shadow amounts through pointers cached in slots_. The tint travels from the
 * animation clips through set_colorify_amount into the material, so code that resets the tint must
 * reset that field too. Once the card's combatant is dead, Update also shrinks die_opacity and
 * redraws.
 */
#include "battle/BillboardCreature.h"

#include "battle/Ally.h"
#include "battle/CameraFacing.h"
#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/graphics/Material.h"

#include <algorithm>

namespace zorbel {

void BillboardCreature::Reflect(engine::TypeBuilder<BillboardCreature>& type) {
    type.Field("img", &BillboardCreature::img)
        .Field("scaler", &BillboardCreature::scaler)
        .Field("relative_to_position_marker", &BillboardCreature::relative_to_position_marker)
        .Field("intro_and_mods", &BillboardCreature::intro_and_mods)
        .Field("original", &BillboardCreature::original)
        .Field("shadow_amount_lerp_to_", &BillboardCreature::shadow_amount_lerp_to_)
        .Field("set_colorify_amount", &BillboardCreature::set_colorify_amount)
        .Method("SetUpmostAlpha", &BillboardCreature::SetUpmostAlpha)
        .Method("ResetOverlay", &BillboardCreature::ResetOverlay);
}

void BillboardCreature::Awake() {
    // A clone copies its figure's fields; it must not share the figure's material.
    if (engine::Image* picture = img.get(); picture && picture->material) {
        picture->material = std::make_shared<engine::Material>(*picture->material);
    }
}

// Gives a picture without a material a new one, so null comes back only when there is no picture.
engine::Material* BillboardCreature::ImgMaterial() const {
    engine::Image* picture = img.get();
    if (picture == nullptr) return nullptr;
    if (!picture->material) picture->material = std::make_shared<engine::Material>();
    return picture->material.get();
}

// Runs on every frame but looks the parameters up by name only when the picture has a different
// material. Without that comparison the cached pointers would go on writing into the previous
// material after a swap.
BillboardCreature::FrameSlots& BillboardCreature::SlotsOf(engine::Image& picture) {
    if (!picture.material) picture.material = std::make_shared<engine::Material>();
    if (slots_.material != picture.material) {
        slots_.material = picture.material;
        slots_.colorify_amount = &slots_.material->FloatSlot("_ColorifyAmount");
        slots_.shadow = &slots_.material->FloatSlot("_Shadow");
    }
    return slots_;
}

void BillboardCreature::SetUpmostAlpha(float alpha) {
    upmost_alpha = alpha;
    RedrawImgOnAlphaChanged();
}

void BillboardCreature::SetRelativeToPositionMarkerAlpha(float alpha) {
    relative_to_position_marker_alpha = alpha;
    RedrawImgOnAlphaChanged();
}

void BillboardCreature::SetIntroAndModsAlpha(float alpha) {
    intro_and_mods_alpha = alpha;
    RedrawImgOnAlphaChanged();
}

// The factors multiply, so two at 0.5 and two at 1 give 0.25, and a single 0 hides the picture
// whatever the others are.
float BillboardCreature::EffectiveAlpha() const {
    return upmost_alpha * relative_to_position_marker_alpha * intro_and_mods_alpha * die_opacity;
}

void BillboardCreature::RedrawImgOnAlphaChanged() {
    engine::Image* picture = img.get();
    if (picture == nullptr) return;
    const float alpha = EffectiveAlpha();
    picture->SetEnabled(alpha != 0);
    if (alpha != 0) ImgMaterial()->SetFloat("_MasterAlpha", alpha);
}

bool BillboardCreature::FighterIsDead() const {
    const Ally* card = original.get();
    return card && card->generic_combatant && card->generic_combatant->dead;
}

void BillboardCreature::ChangeColor(const engine::Color& colour) {
    if (engine::Material* material = ImgMaterial()) {
        material->SetColor("_ColorifyColor", colour);
        material->SetFloat("_ColorifyAmount", 0);
    }
    // Update copies this field into the material, so an old value left here would undo the zero
    // written above on the next frame.
    set_colorify_amount = 0;
    if (auto* animation = GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play("ResetAllyCol3D");
        animation->PlayQueued("ChangeAllyCol3D");
    }
}

void BillboardCreature::ResetOverlay() {
    if (FighterIsDead()) return;
    set_colorify_amount = 0;
    if (engine::Material* material = ImgMaterial()) material->SetFloat("_ColorifyAmount", 0);
    if (auto* animation = GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play("ResetAllyCol3D");
    }
}

void BillboardCreature::Update() {
    FaceCamera(transform());
    // A fixed fraction per frame, twice the fixed step.
    const float k = std::clamp(2 * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
    // With a fixed step of 0.02, k is 0.04, and a change from 1 towards 0 goes 0.96, then 0.9216:
    // fast at first, slower near the target.
    shadow_amount_ += (shadow_amount_lerp_to_ - shadow_amount_) * k;
    if (engine::Image* picture = img.get()) {
        FrameSlots& slots = SlotsOf(*picture);
        *slots.colorify_amount = set_colorify_amount;
        *slots.shadow = shadow_amount_;
    }
    if (engine::Image* ground = shadow.get()) {
        const glm::vec3 at = img ? img->transform().position() : transform().position();
        // Only x and z follow the picture; the height stays 0.1, so a figure that rises leaves its
        // shadow on the ground.
        ground->transform().SetPosition({at.x, 0.1f, at.z});
        // The death fade does not dim the shadow.
        ground->color = engine::Color(1, 1, 1,
                                      (1 - shadow_amount_) * upmost_alpha * relative_to_position_marker_alpha * intro_and_mods_alpha);
        if (intro_and_mods) ground->transform().SetLocalScale(intro_and_mods->transform().localScale());
    }
    if (FighterIsDead()) {
        // Each frame keeps the share 1 - k of the opacity, and the redraw is needed because no
        // setter runs here.
        die_opacity += (0 - die_opacity) * k;
        RedrawImgOnAlphaChanged();
    }
}

void BillboardCreature::OnDestroy() {
    if (engine::Image* ground = shadow.get()) engine::Destroy(ground->gameObject());
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::BillboardCreature);
