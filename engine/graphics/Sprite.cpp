/*
 * Builds sprites through two factories that return nullptr on bad input; the whole-texture one
 * makes its rect from the texture's size and hands over to the other, which checks it.
 */
#include "engine/graphics/Sprite.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, glm::vec2 pivot, float pixels_per_unit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixels_per_unit_(pixels_per_unit) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, glm::vec2 pivot,
                                       float pixels_per_unit) {
    if (!texture || pixels_per_unit <= 0) return nullptr;
    // Written as conditions that must hold, so a NaN in the rect fails too. Touching the far edge
    // passes: x 60 plus width 40 fits a texture 100 wide.
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
                        rect.x + rect.width <= static_cast<float>(texture->width()) &&
                        rect.y + rect.height <= static_cast<float>(texture->height());
    if (!inside) return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixels_per_unit));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, glm::vec2 pivot, float pixels_per_unit) {
    if (!texture) return nullptr;
    const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole, pivot, pixels_per_unit);
}

}  // namespace engine
