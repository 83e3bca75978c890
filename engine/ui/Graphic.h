#pragma once
// What every drawn UI element shares: a colour, a material, and whether it
// takes pointer hits. Headless, nothing is drawn, but all of it is readable.
#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class Material;
class RectTransform;

class Graphic : public Component {
    ENGINE_COMPONENT(Graphic, Component)
public:
    Readable<Color> color = Color::white();
    Readable<bool> raycastTarget = true;
    // Null: the plain UI drawing.
    std::shared_ptr<Material> material;

    RectTransform& rectTransform() const;

    static void Reflect(TypeBuilder<Graphic>& type);

protected:
    void Awake() override;
};

}  // namespace engine
