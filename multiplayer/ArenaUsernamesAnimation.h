#pragma once
// Slides the two name arrows of the battle start ("Arena - Usernames") from
// their start to their end heights as `shift_percent` goes from 0 to 1.
#include "engine/scene/Component.h"

namespace zorbel {

class ArenaUsernamesAnimation : public engine::Component {
    ENGINE_COMPONENT(ArenaUsernamesAnimation, engine::Component)

public:
    bool animating_anything = false;
    float upper_anchored_x = 0;
    float lower_anchored_x = 0;
    float shift_percent = 0;
    engine::Ref<engine::GameObject> arrow_lower;
    engine::Ref<engine::GameObject> arrow_upper;
    float upper_start_y = 0;
    float upper_end_y = 0;
    float lower_start_y = 0;
    float lower_end_y = 0;

    void UpdateArrows();

    static void Reflect(engine::TypeBuilder<ArenaUsernamesAnimation>& type);

protected:
    void Update() override;
};

}  // namespace zorbel
