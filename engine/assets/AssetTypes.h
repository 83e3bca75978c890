#pragma once
// The kinds of asset the pack holds and what each is made from:
//   TextAsset       any file, as UTF-8 text ("Assets/TextFiles/...")
//   ObjectTemplate  a JSON object tree (".template"), built as a template
//   AudioClip       a small JSON of name and length (".mp3" keys)
//   VideoClip       an MP4, of which only the length is read
//   Sprite          a PNG, as a sprite over the whole picture, pivot at the centre
//   Texture2D       a PNG, as a picture
//   AnimationClip   a JSON clip (see AnimationClip.h)
#include "engine/animation/AnimationClip.h"
#include "engine/assets/AssetStore.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "engine/media/AudioClip.h"
#include "engine/media/VideoClip.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

struct TextAsset {
    std::string text;
};

// A template tree outside every scene: Instantiate copies it. Freed with the
// last pointer to it.
class ObjectTemplate {
public:
    explicit ObjectTemplate(GameObject& root);
    ~ObjectTemplate();
    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;

    // Null once its World is gone.
    GameObject* root() const;

private:
    Ref<GameObject> root_;
};

// The file name of a key without folder and last extension ("Assets/a/Whoosh 13.mp3" -> "Whoosh 13").
std::string AssetName(const std::string& key);

using AssetBytes = std::vector<uint8_t>;
using AssetResult = Result<std::shared_ptr<const void>>;

template <>
struct AssetTraits<TextAsset> {
    static AssetResult Decode(const std::string& key, const AssetBytes& bytes);
};
template <>
struct AssetTraits<ObjectTemplate> {
    static AssetResult Decode(const std::string& key, const AssetBytes& bytes);
};
template <>
struct AssetTraits<AudioClip> {
    static AssetResult Decode(const std::string& key, const AssetBytes& bytes);
};
template <>
struct AssetTraits<VideoClip> {
    static AssetResult Decode(const std::string& key, const AssetBytes& bytes);
};
template <>
struct AssetTraits<Sprite> {
    static AssetResult Decode(const std::string& key, const AssetBytes& bytes);
};
template <>
struct AssetTraits<Texture2D> {
    static AssetResult Decode(const std::string& key, const AssetBytes& bytes);
};
template <>
struct AssetTraits<AnimationClip> {
    static AssetResult Decode(const std::string& key, const AssetBytes& bytes);
};
// "Name.mat.json": {"shader": text, "floats": {property: number},
// "colors": {property: colour}}. Textures are bound at run time. Users copy
// it (a Material is a value) before they change it.
template <>
struct AssetTraits<Material> {
    static AssetResult Decode(const std::string& key, const AssetBytes& bytes);
};

}  // namespace engine
