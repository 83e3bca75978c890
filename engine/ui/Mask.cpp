/*
 * Decides how much of an object's screen area, or whether a pointer position, gets past the masks
 * above it. Both queries run through AllMasksAbove, which climbs from the parent and stops at the
 * first refusal. Each mask is measured with the camera of its own canvas.
 */
#include "engine/ui/Mask.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Mask);

void Mask::Reflect(TypeBuilder<Mask>& type) { type.Field("showMaskGraphic", &Mask::showMaskGraphic); }

void Mask::Awake() { gameObject().UseRectTransform(); }

namespace {

template <class Visit>
bool AllMasksAbove(const GameObject& object, Visit visit) {
    for (const GameObject* at = object.parent(); at; at = at->parent()) {
        Mask* mask = at->GetComponent<Mask>();
        // An ancestor without an enabled mask or a rect sets no limit, and the climb goes on.
        if (!mask || !mask->enabled() || !at->rectTransform()) continue;
        if (!visit(*at->rectTransform())) return false;
    }
    return true;
}

}  // namespace

bool Mask::ClipToMasks(const GameObject& object, ScreenBounds& bounds) {
    return AllMasksAbove(object, [&](const RectTransform& rect) {
        const ScreenBounds mask = RectTransformUtility::ScreenBoundsOf(rect, CanvasCameraOf(rect));
        if (!mask.Overlaps(bounds)) return false;
        // Bounds of 0..100 under a mask of 40..200 become 40..100, and the next mask up sees the
        // cut result. After a false return the bounds may be partly cut.
        bounds.min = glm::max(bounds.min, mask.min);
        bounds.max = glm::min(bounds.max, mask.max);
        return true;
    });
}

// Tests the point in each mask's local space, so a rotated mask is matched exactly, whereas
// ClipToMasks cuts to its upright bounding box.
bool Mask::PassesMasks(const GameObject& object, glm::vec2 screen_point) {
    return AllMasksAbove(object, [&](const RectTransform& rect) {
        return RectTransformUtility::RectangleContainsScreenPoint(rect, screen_point, CanvasCameraOf(rect));
    });
}

}  // namespace engine
