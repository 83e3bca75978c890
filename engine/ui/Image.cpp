/*
 * Registers Image and RawImage and lists what reflection can reach in them.
 */
#include "engine/ui/Image.h"

#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);
ENGINE_REGISTER_COMPONENT(RawImage);

// fillAmount goes through a setter that clamps it, so 1.5 arrives as 1; code that assigns the
// member directly gets no such clamp.
void Image::Reflect(TypeBuilder<Image>& type) {
    type.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Property("fillAmount", [](const Image& image) { return image.fillAmount; },
                  [](Image& image, float amount) { image.fillAmount = std::clamp(amount, 0.0f, 1.0f); })
        .Field("preserveAspect", &Image::preserveAspect);
}

void RawImage::Reflect(TypeBuilder<RawImage>& type) { type.Field("texture", &RawImage::texture); }

}  // namespace engine
