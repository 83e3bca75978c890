#pragma once
// Clips its subtree to its own rect: what lies outside is neither seen by
// the screen reader nor hit by the pointer.
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class GameObject;
class Camera;
struct ScreenBounds;

class Mask : public Component {
    ENGINE_COMPONENT(Mask, Component)
public:
    bool showMaskGraphic = true;

    // Cuts `bounds` to the enabled masks above `object` (not its own); false
    // when nothing is left.
    static bool ClipToMasks(const GameObject& object, ScreenBounds& bounds);
    // True when the point lies inside every enabled mask above `object`.
    static bool PassesMasks(const GameObject& object, glm::vec2 screen_point);

    static void Reflect(TypeBuilder<Mask>& type);

protected:
    void Awake() override;
};

}  // namespace engine
