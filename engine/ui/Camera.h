#pragma once
// A view into the World: perspective or orthographic, looking along its
// forward axis. Headless it renders nothing; it turns world points into
// screen points and back, which hit-testing and the 3D scenes need.
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace engine {

class RenderTexture;

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    ENGINE_COMPONENT(Camera, Component)
public:
    static constexpr const char* kMainCameraName = "Main Camera";

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 0);
    int depth = 0;
    std::shared_ptr<RenderTexture> targetTexture;

    // The enabled camera on the object named "Main Camera", else the first
    // enabled camera found; nullptr when there is none.
    static Camera* main();

    // Screen pixels (origin at the lower left), z = distance along the view.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    float aspect() const;

    static void Reflect(TypeBuilder<Camera>& type);
};

// A camera's mapping from world points to the screen as it stands now, worked
// out once for many points: a rect's corners, every item of a world canvas.
class CameraProjection {
public:
    explicit CameraProjection(const Camera& camera);
    // As Camera::WorldToScreenPoint.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

private:
    glm::mat4 to_view_;
    glm::vec2 half_extent_;
    glm::vec2 screen_;
    bool orthographic_;
};

}  // namespace engine
