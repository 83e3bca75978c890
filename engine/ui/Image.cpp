#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);
ENGINE_REGISTER_COMPONENT(RawImage);

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Field("type", &Image::type)
        .Property("fillAmount", [](const Image& image) { return image.fillAmount; },
                  [](Image& image, float amount) { image.fillAmount = std::clamp(amount, 0.0f, 1.0f); })
        .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace engine
