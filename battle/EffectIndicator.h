#pragma once
// The icon of one lasting effect on a fighter card: it flies from where it was
// made to its place in the card's grid of effects while its appear clip
// drives `anm_pos`, and settles there when the clip's AnimationComplete event comes.
#include "battle/BattleSharedView.h"
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace zorbel {

class EffectIndicator : public engine::Component {
    ENGINE_COMPONENT(EffectIndicator, engine::Component)

public:
    bool animation_playing = false;
    float anm_pos = 0;
    glm::vec2 start_location{0};
    glm::vec2 target_location{0};

    void Init(glm::vec2 target, const BattleSharedView::particle_symbol& symbol, const engine::Color& colour);
    void AnimationComplete();

    static void Reflect(engine::TypeBuilder<EffectIndicator>& type);

protected:
    void FixedUpdate() override;
};

}  // namespace zorbel
