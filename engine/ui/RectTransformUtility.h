#pragma once
// Between screen pixels and UI rects. On a screen canvas world coordinates
// are pixels, so the camera is not needed; on a world canvas the point is
// cast through the camera onto the rect's plane.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace engine {

class Camera;
class CameraProjection;
class RectTransform;

struct ScreenBounds {
    glm::vec2 min{0}, max{0};
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const ScreenBounds& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    friend bool operator==(const ScreenBounds&, const ScreenBounds&) = default;
};

namespace RectTransformUtility {

// The point in the rect's local coordinates (pivot at the origin); nullopt
// when a world canvas's plane is not in front of the camera.
std::optional<glm::vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen_point,
                                                             const Camera* camera);
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen_point, const Camera* camera,
                                        glm::vec2& local_point);
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen_point, const Camera* camera);
// The screen area the rect covers (its corners' bounding box).
ScreenBounds ScreenBoundsOf(const RectTransform& rect, const Camera* camera);
// ... through a projection worked out once for many rects (null for screen canvases).
ScreenBounds ScreenBoundsOf(const RectTransform& rect, const CameraProjection* projection);
glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);

}  // namespace RectTransformUtility

// The camera that projects the canvas holding `rect` (null for screen canvases).
Camera* CanvasCameraOf(const RectTransform& rect);

}  // namespace engine
