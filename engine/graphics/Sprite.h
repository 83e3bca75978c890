#pragma once
// A picture cut from a texture: the rect in pixels, the pivot as a fraction
// of the rect (0, 0 the lower-left corner, 0.5, 0.5 the centre) and the
// number of texture pixels per world unit. The texture is shared: destroying
// a sprite does not destroy its texture, which the game does explicitly.
#include "engine/graphics/Rect.h"
#include "engine/graphics/Texture2D.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace engine {


class Sprite {
public:
    // nullptr without a texture or when the rect leaves it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          glm::vec2 pivot = {0.5f, 0.5f}, float pixels_per_unit = 100);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, glm::vec2 pivot = {0.5f, 0.5f},
                                          float pixels_per_unit = 100);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixels_per_unit() const { return pixels_per_unit_; }
    // The size in world units.
    glm::vec2 size() const { return {rect_.width / pixels_per_unit_, rect_.height / pixels_per_unit_}; }

    std::string name;

private:
    Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, glm::vec2 pivot, float pixels_per_unit);

    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    glm::vec2 pivot_;
    float pixels_per_unit_;
};

}  // namespace engine
