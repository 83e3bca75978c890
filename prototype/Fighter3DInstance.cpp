/*
 * Gives a picture quad a material of its own, then keeps it tinted and turned to the camera while
 * it is in view. Init has to run first, because it finds the renderer that the other methods reach
 * through quad_mesh; without one they skip their material work. The flash passes through
 * set_colorify_amount, a reflected field that Update copies into the material.
 */
#include "prototype/Fighter3DInstance.h"

#include "battle/CameraFacing.h"
#include "engine/animation/Animation.h"
#include "engine/scene/Transform.h"
#include "framework/ShinyLook.h"
#include "prototype/Fighter3D.h"

#include <memory>

namespace zorbel {

void Fighter3DInstance::Reflect(engine::TypeBuilder<Fighter3DInstance>& type) {
    type.Field("scaler", &Fighter3DInstance::scaler)
        .Field("relative_to_position_marker", &Fighter3DInstance::relative_to_position_marker)
        .Field("intro_and_mods", &Fighter3DInstance::intro_and_mods)
        .Field("quad", &Fighter3DInstance::quad)
        .Field("set_colorify_amount", &Fighter3DInstance::set_colorify_amount);
}

void Fighter3DInstance::Init(Fighter3D& shown, const std::string& shiny_str) {
    original = &shown;
    if (engine::GameObject* picture = quad.get()) {
        picture->transform().SetLocalPosition({0, 0, 0});
        quad_mesh = picture->GetComponent<engine::MeshRenderer>();
    }
    if (engine::GameObject* sized = scaler.get()) sized->transform().SetLocalScale(glm::vec3(shown.scale));
    if (engine::MeshRenderer* renderer = quad_mesh.get()) {
        // The template's material is shared by every copy: each quad tints and fades its own.
        const auto shiny = ShinyToMaterial(shiny_str, true);
        // A shiny look takes the place of the renderer's own material as the source, and a default
        // material serves when there is neither. The texture is set on the copy afterwards, so the
        // fighter's picture shows with each source.
        const engine::Material* source = shiny ? shiny.get() : renderer->material.get();
        renderer->material = std::make_shared<engine::Material>(source ? *source : engine::Material());
        renderer->material->SetTexture("_MainTex", shown.animal_img ? shown.animal_img->texture() : nullptr);
    }
    UpdateInView(shown.in_view);
}

engine::Material* Fighter3DInstance::QuadMaterial() const {
    const engine::MeshRenderer* renderer = quad_mesh.get();
    return renderer ? renderer->material.get() : nullptr;
}

void Fighter3DInstance::UpdateInView(bool in_view_now) {
    in_view = in_view_now;
    if (engine::MeshRenderer* renderer = quad_mesh.get()) renderer->SetEnabled(in_view);
}

void Fighter3DInstance::ChangeColor(const engine::Color& colour) {
    // Both the field and the material go to zero, so the new colour does not appear at the
    // strength left by an earlier flash.
    set_colorify_amount = 0;
    if (engine::Material* material = QuadMaterial()) {
        material->SetColor("_ColorifyColor", colour);
        material->SetFloat("_ColorifyAmount", 0);
    }
    if (auto* animation = GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play("FighterResetColor");
        animation->PlayQueued("FighterChangeColor");
    }
}

void Fighter3DInstance::Update() {
    // Out of view the amount is not copied; the first update after coming back picks up the
    // current value.
    if (!in_view) return;
    if (engine::Material* material = QuadMaterial()) material->SetFloat("_ColorifyAmount", set_colorify_amount);
}

void Fighter3DInstance::FixedUpdate() {
    if (in_view) FaceCamera(transform());
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::Fighter3DInstance);
