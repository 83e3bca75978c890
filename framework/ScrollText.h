#pragma once
// A text block that is dragged and flicked vertically within minY..maxY of
// its local y: a drag moves it with the finger, a release leaves it coasting
// with a speed that decays by `decelerationRate` per second, and a bound
// stops it dead.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEvents.h"

#include <glm/vec2.hpp>

namespace zorbel {

class ScrollText : public engine::Component,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
    ENGINE_COMPONENT(ScrollText, engine::Component)

public:
    engine::Ref<engine::RectTransform> scroll_obj;
    float minY = 0;
    float maxY = 1152;
    float decelerationRate = 5;
    glm::vec2 previousPointerPosition{0, 0};
    bool isDragging = false;
    float velocityY = 0;

    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;

    static void Reflect(engine::TypeBuilder<ScrollText>& type);

protected:
    void Update() override;

private:
    // The pointer in the block's parent's space, or false.
    bool PointerInParent(const engine::PointerEventData& event, glm::vec2& local) const;
    void MoveTo(float y);
};

}  // namespace zorbel
