/*
 * Turns world points into screen pixels, turns pixels back into rays or world points, and finds
 * the main camera of the current World. The forward mapping goes through CameraProjection, which
 * copies the view matrix, half extent and screen size once; the reverse path through
 * ScreenPointToRay reads them afresh on each call. Both take the view's size from HalfExtent,
 * which keeps them inverse to each other. The main camera is remembered between calls and searched
 * for again when a counter or the active scene has changed.
 */
#include "engine/ui/Camera.h"

#include "engine/core/ReadableChanges.h"
#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Screen.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}

namespace {

// The main camera as last found, kept while what finding it reads (the
// hierarchy, names and enabled flags, all counted) and the active scene stay.
struct FoundMainCamera {
    // False until the first search, so a fresh entry isn't taken for an answer even if its zero
    // counters happen to match.
    bool found = false;
    uint64_t hierarchy = 0;
    uint64_t changes = 0;
    const Scene* scene = nullptr;
    // An empty one is an answer too: a World without a camera isn't searched again until something
    // changes.
    Ref<Camera> camera;
};
WorldLocal<FoundMainCamera> found_main_camera;

// Looks through the active scene before the persistent one. An enabled camera on an object with
// the main name ends the search at once, while the first enabled one is only a fallback, so a
// named camera in the persistent scene still wins over an unnamed one in the active scene.
Camera* FindMainCamera(World& world) {
    Camera* first = nullptr;
    for (Scene* scene : {&world.scenes().activeScene(), &world.scenes().persistentScene()}) {
        for (GameObject* root : scene->rootObjects()) {
            if (!root->alive()) continue;
            for (Camera* camera : root->GetComponentsInChildren<Camera>()) {
                if (!camera->isActiveAndEnabled()) continue;
                if (camera->gameObject().name() == Camera::kMainCameraName) return camera;
                if (!first) first = camera;
            }
        }
    }
    return first;
}

}  // namespace

Camera* Camera::main() {
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    // Billboards ask for it every frame; the search walks every object.
    FoundMainCamera& last = found_main_camera.get();
    // The key is read before the search, so a change counted while searching makes the next call
    // search again.
    const FoundMainCamera now{true, world->hierarchyVersion(), ReadableChanges::Count(), &world->scenes().activeScene(), {}};
    if (last.found && last.hierarchy == now.hierarchy && last.changes == now.changes && last.scene == now.scene) {
        return last.camera.get();
    }
    last = now;
    last.camera = FindMainCamera(*world);
    return last.camera.get();
}

float Camera::aspect() const {
    // A screen without height counts as square, which avoids a division by zero.
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.0f;
}

namespace {

// Half the view's extent at distance 1 (perspective) or in world units (orthographic).
glm::vec2 HalfExtent(const Camera& camera) {
    // At distance 1 the half height is the tangent of half the vertical angle: 60 degrees gives
    // tan 30 = 0.577, and on a 1080 x 2400 screen (aspect 0.45) a half width of about 0.26.
    const float half_height = camera.orthographic ? camera.orthographicSize
                                                  : std::tan(glm::radians(camera.fieldOfView) / 2);
    return {half_height * camera.aspect(), half_height};
}

glm::vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

}  // namespace

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return CameraProjection(*this).WorldToScreenPoint(world);
}

CameraProjection::CameraProjection(const Camera& camera)
    : to_view_(camera.transform().worldToLocalMatrix()),
      half_extent_(HalfExtent(camera)),
      screen_(ScreenSize()),
      orthographic_(camera.orthographic) {}

glm::vec3 CameraProjection::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 view = glm::vec3(to_view_ * glm::vec4(world, 1));
    glm::vec2 ndc = glm::vec2(view) / half_extent_;
    // A point in the camera's own plane divides by a tiny depth instead of zero. Behind the camera
    // z is negative, so x and y come out mirrored; the returned z tells the two cases apart.
    if (!orthographic_) ndc /= (view.z != 0 ? view.z : 1e-6f);
    // Maps -1..1 onto 0..size: on a 1080 wide screen 0 lands on pixel 540.
    const glm::vec2 screen = (ndc + 1.0f) * 0.5f * screen_;
    return {screen, view.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // The inverse of the forward step: pixel 810 of 1080 gives 0.75 * 2 - 1 = 0.5.
    const glm::vec2 ndc = screen / ScreenSize() * 2.0f - 1.0f;
    const glm::vec2 half = HalfExtent(*this);
    const glm::mat4 to_world = transform().localToWorldMatrix();
    if (orthographic) {
        // Orthographic rays are parallel, so the pixel shifts the origin within the camera's plane
        // and leaves the direction alone.
        const glm::vec3 origin = glm::vec3(to_world * glm::vec4(ndc * half, 0, 1));
        return {origin, glm::normalize(transform().forward())};
    }
    const glm::vec3 local_direction(ndc * half, 1);
    // With w = 0 the camera's position stays out of the direction.
    const glm::vec3 direction = glm::normalize(glm::vec3(to_world * glm::vec4(local_direction, 0)));
    return {transform().position(), direction};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Ray ray = ScreenPointToRay(glm::vec2(screen));
    if (orthographic) return ray.GetPoint(screen.z);
    // z is the distance along the view axis, not along the ray.
    const float along = glm::dot(ray.direction, glm::normalize(transform().forward()));
    // For a ray 60 degrees off the axis `along` is 0.5, so a depth of 10 is reached 20 units down
    // the ray.
    return ray.GetPoint(along != 0 ? screen.z / along : screen.z);
}

}  // namespace engine
