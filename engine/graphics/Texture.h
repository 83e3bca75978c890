#pragma once
// What every texture shares, so that a material property or a raw image can
// hold a picture or a render target alike.
#include <string>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;

    std::string name;
    FilterMode filter_mode = FilterMode::Bilinear;
    TextureWrapMode wrap_mode = TextureWrapMode::Repeat;

protected:
    Texture() = default;
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;
};

}  // namespace engine
