/*
 * Holds a material's numbers, colours and textures in three maps keyed by property name, written
 * through Put and read through Find. Reading an unknown property returns a default without adding
 * it, so the Has queries stay truthful. FloatSlot is the exception: asking for a slot creates it.
 */
#include "engine/graphics/Material.h"

namespace engine {
namespace {

// The lookup works on the string_view, and a std::string is built just for a new key. Overwriting
// assigns in place, so a reference from FloatSlot sees a later SetFloat.
template <class Map, class Value>
void Put(Map& map, std::string_view key, Value value) {
    auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

template <class Map, class Value>
Value Find(const Map& map, std::string_view key, Value fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

void Material::SetFloat(std::string_view property, float value) { Put(floats_, property, value); }
float& Material::FloatSlot(std::string_view property) {
    auto it = floats_.find(property);
    // Map nodes do not move when others are added, which keeps the returned reference valid.
    if (it == floats_.end()) it = floats_.emplace(std::string(property), 0.0f).first;
    return it->second;
}
void Material::SetColor(std::string_view property, const Color& color) { Put(colors_, property, color); }
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Put(textures_, property, std::move(texture));
}

float Material::GetFloat(std::string_view property) const { return Find(floats_, property, 0.0f); }
Color Material::GetColor(std::string_view property) const { return Find(colors_, property, Color::white()); }
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    return Find(textures_, property, std::shared_ptr<Texture>());
}

bool Material::HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }
bool Material::HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
bool Material::HasTexture(std::string_view property) const { return textures_.find(property) != textures_.end(); }

}  // namespace engine
