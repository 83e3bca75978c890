#pragma once
// The two lightning bolts of the match start ("Arena - Lightning"): six
// images stepping through the bolt's frames every few fixed steps, and, once
// the sequence lets them go, both bolts easing to their corners; when bolt 1
// has covered 98 per cent of its way the effect takes itself and the snap
// points away and ends the gradient copies it showed.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace zorbel {

class AnimatedLightning : public engine::Component {
    ENGINE_COMPONENT(AnimatedLightning, engine::Component)

public:
    engine::Ref<engine::Image> img, img1, img2, img3, img4, img5;
    std::vector<std::shared_ptr<const engine::Sprite>> frames;
    int32_t curr_frame = 0;
    int32_t advance = 0;
    int32_t advance_every_X_frames = 2;
    bool lerp_bolts_to_edges = false;
    engine::Ref<engine::Transform> snap_top_left;
    engine::Ref<engine::Transform> snap_bottom_right;
    engine::Ref<engine::Transform> bolt1;
    engine::Ref<engine::Transform> bolt2;

    // How far `input` lies along A to B, from 0 to 1 (0 when A and B coincide).
    static float InverseLerpVector2(glm::vec2 a, glm::vec2 b, glm::vec2 input);
    void BoltsReachedEdges();

    static void Reflect(engine::TypeBuilder<AnimatedLightning>& type);

protected:
    void FixedUpdate() override;
};

}  // namespace zorbel
