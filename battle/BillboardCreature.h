#pragma once
// A creature's figure on the battle stage: faces the camera, combines four
// opacity factors into one, fades out once its fighter is dead, drives the
// tint and shadow parameters of its material and keeps its ground shadow
// under it. Move clones are copies of a figure.
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace zorbel {

class Ally;

class BillboardCreature : public engine::Component {
    ENGINE_COMPONENT(BillboardCreature, engine::Component)

public:
    // From the units of the 2D reference animations to the 3D world.
    static constexpr float motion_downscaler = 0.008f;

    // Set in the scene. The picture's material has "_ColorifyColor",
    // "_ColorifyAmount", "_Shadow" and "_MasterAlpha".
    engine::Ref<engine::Image> img;
    engine::Ref<engine::GameObject> scaler;
    engine::Ref<engine::GameObject> relative_to_position_marker;
    engine::Ref<engine::GameObject> intro_and_mods;

    engine::Ref<engine::Image> shadow;
    // The fighter card; a clone refers to the same card as its figure.
    engine::Ref<Ally> original;
    float shadow_amount_ = 1;
    // The move sets it to 0 on the figures taking part and back to 1 after.
    float shadow_amount_lerp_to_ = 1;
    float die_opacity = 1;
    float upmost_alpha = 1;
    float relative_to_position_marker_alpha = 1;
    float intro_and_mods_alpha = 1;
    // Driven by the tint clips, copied to the material every frame.
    float set_colorify_amount = 0;

    void SetUpmostAlpha(float alpha);
    void SetRelativeToPositionMarkerAlpha(float alpha);
    void SetIntroAndModsAlpha(float alpha);
    float EffectiveAlpha() const;
    // Not drawn at all at opacity 0.
    void RedrawImgOnAlphaChanged();
    // A tint flash: from the reset clip into the tint clip.
    void ChangeColor(const engine::Color& colour);
    // Nothing for a dead fighter, which keeps its death tint.
    void ResetOverlay();
    bool FighterIsDead() const;

    static void Reflect(engine::TypeBuilder<BillboardCreature>& type);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Material* ImgMaterial() const;
    // The picture material's per-frame numbers, found once for the material
    // they belong to (held, so that its place is not taken by another).
    struct FrameSlots {
        std::shared_ptr<engine::Material> material;
        float* colorify_amount = nullptr;
        float* shadow = nullptr;
    };
    FrameSlots& SlotsOf(engine::Image& picture);
    FrameSlots slots_;
};

}  // namespace zorbel
