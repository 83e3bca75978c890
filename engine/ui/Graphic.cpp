/*
 * Registers the base of the drawn elements, opens its colour and raycast flag to reflection, and
 * gives its object a RectTransform on Awake.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/JsonFormats.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Graphic);

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() { gameObject().UseRectTransform(); }

RectTransform& Graphic::rectTransform() const { return gameObject().UseRectTransform(); }

}  // namespace engine
