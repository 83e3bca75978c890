#pragma once
// A sprite drawn in a rect, tinted by its colour, optionally filled only in
// part (cooldown rings, progress bars).
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Sprite;

class Image : public Graphic {
    ENGINE_COMPONENT(Image, Graphic)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

    Readable<std::shared_ptr<const Sprite>> sprite;
    Type type = Type::Simple;
    float fillAmount = 1;  // 0..1, used when filled
    bool preserveAspect = false;

    static void Reflect(TypeBuilder<Image>& type);
};

// A texture (a picture or a render target) drawn in a rect.
class Texture;

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage, Graphic)
public:
    std::shared_ptr<Texture> texture;

    static void Reflect(TypeBuilder<RawImage>& type);
};

}  // namespace engine
