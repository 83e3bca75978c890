/*
 * Converts screen points into a rect's own space for hit tests, and works out the screen area a
 * rect covers. A null camera means that world x and y already are screen pixels; with a camera,
 * points are projected and pixels become rays. The containment test builds on the conversion to
 * local points, and CanvasCameraOf supplies the camera that fits a rect.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::RectTransformUtility {

glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(world);
}

std::optional<glm::vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen_point,
                                                             const Camera* camera) {
    const glm::mat4 to_local = rect.worldToLocalMatrix();
    if (!camera) return glm::vec2(to_local * glm::vec4(screen_point, 0, 1));
    // Cast the ray onto the rect's plane (its local z = 0).
    const Ray ray = camera->ScreenPointToRay(screen_point);
    const glm::vec3 origin = glm::vec3(to_local * glm::vec4(ray.origin, 1));
    // Left unnormalised on purpose of the sum below: origin and direction pass through the same
    // matrix, so one distance holds in both spaces.
    const glm::vec3 direction = glm::vec3(to_local * glm::vec4(ray.direction, 0));
    // A ray parallel to the plane has no single point on it.
    if (std::fabs(direction.z) < 1e-9f) return std::nullopt;
    // From local z = -10 with a direction z of 0.5 the distance is 20, where z reaches 0. A
    // negative result means the plane lies behind the ray's start.
    const float distance = -origin.z / direction.z;
    if (distance < 0) return std::nullopt;
    return glm::vec2(origin + direction * distance);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen_point, const Camera* camera,
                                        glm::vec2& local_point) {
    auto local = ScreenPointToLocalPointInRectangle(rect, screen_point, camera);
    // On failure local_point keeps its old value.
    if (!local) return false;
    local_point = *local;
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen_point, const Camera* camera) {
    auto local = ScreenPointToLocalPointInRectangle(rect, screen_point, camera);
    if (!local) return false;
    const Rect r = rect.rect();
    // The edges count as inside, so a point on a border shared by two rects is in both.
    return local->x >= r.x && local->x <= r.x + r.width && local->y >= r.y && local->y <= r.y + r.height;
}

ScreenBounds ScreenBoundsOf(const RectTransform& rect, const Camera* camera) {
    // The cast picks the overload; a bare nullptr would fit both pointer types.
    if (!camera) return ScreenBoundsOf(rect, static_cast<const CameraProjection*>(nullptr));
    const CameraProjection projection(*camera);
    return ScreenBoundsOf(rect, &projection);
}

ScreenBounds ScreenBoundsOf(const RectTransform& rect, const CameraProjection* projection) {
    const Rect r = rect.rect();
    const glm::mat4 to_world = rect.localToWorldMatrix();
    // Starts inside out, so the first corner sets both min and max.
    ScreenBounds bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    // Rotation or perspective can make any corner the outermost: a 100 x 100 rect turned by 45
    // degrees spans about 141 each way.
    for (glm::vec2 corner : {r.min(), glm::vec2(r.x + r.width, r.y), r.max(), glm::vec2(r.x, r.y + r.height)}) {
        const glm::vec3 world = glm::vec3(to_world * glm::vec4(corner, 0, 1));
        const glm::vec2 screen = projection ? glm::vec2(projection->WorldToScreenPoint(world)) : glm::vec2(world);
        bounds.min = glm::min(bounds.min, screen);
        bounds.max = glm::max(bounds.max, screen);
    }
    return bounds;
}

}  // namespace engine::RectTransformUtility

namespace engine {

Camera* CanvasCameraOf(const RectTransform& rect) {
    Canvas* canvas = rect.gameObject().GetComponentInParent<Canvas>();
    // The root canvas decides, not the nearest one. Without a canvas the result is null, which the
    // functions above treat as plain pixels.
    return canvas ? canvas->rootCanvas().eventCamera() : nullptr;
}

}  // namespace engine
