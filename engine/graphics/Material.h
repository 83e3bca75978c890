#pragma once
// A shader's inputs by property name ("_MainTex", "_Lerp", "_GlowCol" ...).
// A Material is a value: copying it gives the per-object copy an image or a
// renderer owns, with its own numbers and colours; textures are shared.
#include "engine/graphics/Color.h"
#include "engine/graphics/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string shader_name) : shader(std::move(shader_name)) {}

    std::string name;
    std::string shader;

    void SetFloat(std::string_view property, float value);
    // The number a property holds, for a caller that writes it every frame
    // without a lookup by name (set to 0 when the property had none). It stays
    // where it is for as long as the material does.
    float& FloatSlot(std::string_view property);
    void SetColor(std::string_view property, const Color& color);
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);

    // A property never set reads as 0, opaque white and no texture; Has* tells
    // which were set.
    float GetFloat(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasFloat(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    bool HasTexture(std::string_view property) const;

    // "_MainTex" and "_Color", the properties most shaders read.
    std::shared_ptr<Texture> main_texture() const { return GetTexture("_MainTex"); }
    void set_main_texture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
