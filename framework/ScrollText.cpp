/*
 * Moves a block vertically with the pointer and lets it coast after release. The drag handlers
 * turn pointer readings into steps of local y and a speed, and Update spends that speed once
 * isDragging is false. They share previousPointerPosition and velocityY, so OnBeginDrag has to run
 * before the first OnDrag step.
 */
#include "framework/ScrollText.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace zorbel {

void ScrollText::Reflect(engine::TypeBuilder<ScrollText>& type) {
    type.Field("scroll_obj", &ScrollText::scroll_obj)
        .Field("minY", &ScrollText::minY)
        .Field("maxY", &ScrollText::maxY)
        .Field("decelerationRate", &ScrollText::decelerationRate);
}

bool ScrollText::PointerInParent(const engine::PointerEventData& event, glm::vec2& local) const {
    // Measured in the parent, which stays put while the block moves; in the block's own space each
    // MoveTo would shift the next reading.
    if (!scroll_obj) return false;
    engine::GameObject* parent = scroll_obj->gameObject().parent();
    engine::RectTransform* space = parent ? parent->rectTransform() : nullptr;
    if (!space) return false;
    return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*space, event.position,
                                                                             event.pressEventCamera, local);
}

void ScrollText::MoveTo(float y) {
    const glm::vec3 at = scroll_obj->localPosition();
    scroll_obj->SetLocalPosition({at.x, y, at.z});
}

void ScrollText::OnBeginDrag(engine::PointerEventData& event) {
    isDragging = true;
    velocityY = 0;
    PointerInParent(event, previousPointerPosition);
}

void ScrollText::OnDrag(engine::PointerEventData& event) {
    glm::vec2 now;
    if (!PointerInParent(event, now)) return;
    const float dy = now.y - previousPointerPosition.y;
    MoveTo(std::clamp(scroll_obj->localPosition().y + dy, minY, maxY));
    const float dt = engine::Time::deltaTime();
    // A frame of zero length would otherwise divide by zero.
    velocityY = dt == 0 ? 0 : dy / dt;
    previousPointerPosition = now;
}

void ScrollText::OnEndDrag(engine::PointerEventData&) { isDragging = false; }

void ScrollText::Update() {
    if (isDragging || !scroll_obj) return;
    if (std::fabs(velocityY) <= 0.1f) {
        velocityY = 0;
        return;
    }
    const float dt = engine::Time::deltaTime();
    float y = scroll_obj->localPosition().y + velocityY * dt;
    if (y < minY || y > maxY) {
        y = std::clamp(y, minY, maxY);
        velocityY = 0;
    }
    MoveTo(y);
    // At rate 5 and dt 0.02 a speed of 100 drops to 90. The cap at 1 keeps a long frame from
    // reversing the direction.
    velocityY -= velocityY * std::clamp(decelerationRate * dt, 0.0f, 1.0f);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ScrollText);
