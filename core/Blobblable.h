#pragma once
// The life of a grid button: a soft idle wobble (outer object squashed and
// turning, inner content kept upright), a jump-in from a random nearby point
// when the grid is shown, and a delayed pop-out clip when it is left. A
// button ignores taps while it pops out.
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

namespace zorbel {

class Blobblable : public engine::Component {
    ENGINE_COMPONENT(Blobblable, engine::Component)

public:
    static constexpr float jump_in_milliseconds = 750;
    static constexpr float jump_in_radius = 30;
    static constexpr const char* pop_clip = "Breed Button Pop";

    engine::Ref<engine::GameObject> blobble_parent_1;
    engine::Ref<engine::GameObject> blobble_parent_2;
    float blobble_rate = 0.015f;
    float rot_rate = 2;
    float p = 0;
    glm::vec2 blobble_animation_start{0};
    glm::vec2 blobble_animation_end{0};
    bool animating_blobble = false;
    engine::Stopwatch blobble_animation_stopwatch;
    bool is_popping = false;

    void Blobble();
    void Pop(float delay);
    void CancelBlobbleIfNecessary();

    static void Reflect(engine::TypeBuilder<Blobblable>& type);

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    engine::Routine PopAfter(float delay);
    glm::quat turn_{1, 0, 0, 0};  // one fixed step's turn of the wobble, rot_rate degrees about z
    void SetLocalXY(glm::vec2 position);
    engine::RoutineHandle pop_;
};

}  // namespace zorbel
