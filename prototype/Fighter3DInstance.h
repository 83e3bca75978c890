#pragma once
// One camera-facing quad showing a crowd fighter's picture: the fighter's own
// quad, or a copy that plays a move's clips. The clips move, scale, turn and
// fade its inner nodes; a flash tints its material through two authored
// animations ("FighterResetColor", then "FighterChangeColor").
#include "engine/graphics/Color.h"
#include "engine/graphics/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/MeshRenderer.h"

#include <string>

namespace zorbel {

class Fighter3D;

class Fighter3DInstance : public engine::Component {
    ENGINE_COMPONENT(Fighter3DInstance, engine::Component)

public:
    engine::Ref<Fighter3D> original;
    // Set in the scene: the node scaled to the creature's size, the node the
    // attack clip moves, the node the intro clip moves, and the picture's quad.
    engine::Ref<engine::GameObject> scaler;
    engine::Ref<engine::GameObject> relative_to_position_marker;
    engine::Ref<engine::GameObject> intro_and_mods;
    engine::Ref<engine::GameObject> quad;
    engine::Ref<engine::MeshRenderer> quad_mesh;
    bool in_view = true;
    // The flash strength, driven by the flash animations.
    float set_colorify_amount = 0;

    void Init(Fighter3D& original, const std::string& shiny_str);
    void UpdateInView(bool in_view);
    void ChangeColor(const engine::Color& colour);
    // The quad's own material (null without a renderer).
    engine::Material* QuadMaterial() const;

    static void Reflect(engine::TypeBuilder<Fighter3DInstance>& type);

protected:
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace zorbel
