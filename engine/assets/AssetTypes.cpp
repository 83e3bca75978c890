/*
 * Turns the raw bytes of a pack file into typed, immutable assets, with one Decode per asset type.
 * FindAssetDecoder picks a Decode by run-time type, while the templates of AssetStore name it
 * directly. Results are returned as shared pointers to const void, so the store can keep every
 * type in one map and AssetLoad::Get can cast back after checking the type. Errors made while
 * decoding start with the key, so a message tells which file is at fault.
 */
#include "engine/assets/AssetTypes.h"

#include "engine/assets/JsonFormats.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/GameObject.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <string_view>
#include <typeindex>

namespace engine {
namespace {

// A view and not a copy: it is valid only as long as `bytes` is.
std::string_view AsText(const AssetBytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <class T>
AssetResult Shared(Result<T> result, const std::string& key) {
    // Puts the key before the parser's message, which is given no key of its own.
    if (!result) return Error{key + ": " + result.error().message};
    return std::shared_ptr<const void>(std::make_shared<const T>(std::move(*result)));
}

// Clips are stored as "Name.clip.json": the name is what comes before.
std::string ClipName(const std::string& key) {
    // Without a '/' rfind gives npos, and npos + 1 wraps to 0, so the whole key is taken as the
    // file name.
    std::string file = key.substr(key.rfind('/') + 1);
    // The longer suffixes must come first: "Run.clip.json" becomes "Run", but trying ".json" first
    // would leave "Run.clip".
    for (std::string_view suffix : {".clip.json", ".mat.json", ".json"}) {
        if (file.ends_with(suffix)) return file.substr(0, file.size() - suffix.size());
    }
    return file;
}

}  // namespace

ObjectTemplate::ObjectTemplate(GameObject& root) : root_(&root) {}

// The tree belongs to no scene that would free it, so the template destroys it itself. This is
// also why the class cannot be copied: two copies would destroy the same root.
ObjectTemplate::~ObjectTemplate() { Destroy(root_); }

GameObject* ObjectTemplate::root() const { return root_.get(); }

std::string AssetName(const std::string& key) {
    const std::string file = key.substr(key.rfind('/') + 1);
    // Cuts at the last dot only, so "Run.clip.json" gives "Run.clip"; clips and materials use
    // ClipName for that reason.
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

AssetResult AssetTraits<TextAsset>::Decode(const std::string&, const AssetBytes& bytes) {
    return std::shared_ptr<const void>(std::make_shared<const TextAsset>(TextAsset{std::string(AsText(bytes))}));
}

AssetResult AssetTraits<ObjectTemplate>::Decode(const std::string& key, const AssetBytes& bytes) {
    auto description = ParseObjectDescription(AsText(bytes));
    if (!description) return Error{key + ": " + description.error().message};
    // Parsing and building are separate steps, so malformed text is refused before any object is
    // created.
    auto root = BuildTemplate(*description);
    if (!root) return Error{key + ": " + root.error().message};
    return std::shared_ptr<const void>(std::make_shared<const ObjectTemplate>(**root));
}

AssetResult AssetTraits<AudioClip>::Decode(const std::string& key, const AssetBytes& bytes) {
    return Shared(AudioClip::FromJson(AsText(bytes)), key);
}

AssetResult AssetTraits<VideoClip>::Decode(const std::string& key, const AssetBytes& bytes) {
    return Shared(VideoClip::FromMp4(AssetName(key), bytes), key);
}

AssetResult AssetTraits<Sprite>::Decode(const std::string& key, const AssetBytes& bytes) {
    // The 0 by 0 size is only a start; LoadImage fills the texture from the file's bytes.
    auto texture = std::make_shared<Texture2D>(0, 0);
    if (Status loaded = texture->LoadImage(bytes); !loaded) return Error{key + ": " + loaded.error().message};
    // The texture is named before it is moved into the sprite, since the local pointer is empty
    // afterwards.
    texture->name = AssetName(key);
    // The picture's pixels stay shared by every sprite made from this key.
    std::shared_ptr<Sprite> sprite = Sprite::Create(std::move(texture));
    if (!sprite) return Error{key + ": the picture is empty"};
    sprite->name = AssetName(key);
    return std::shared_ptr<const void>(std::shared_ptr<const Sprite>(std::move(sprite)));
}

AssetResult AssetTraits<Texture2D>::Decode(const std::string& key, const AssetBytes& bytes) {
    auto texture = std::make_shared<Texture2D>(0, 0);
    if (Status loaded = texture->LoadImage(bytes); !loaded) return Error{key + ": " + loaded.error().message};
    texture->name = AssetName(key);
    return std::shared_ptr<const void>(std::shared_ptr<const Texture2D>(std::move(texture)));
}

const AssetDecoder* FindAssetDecoder(std::type_index type) {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned pointer. A new asset type needs an entry here to be loadable by run-time type;
    // LoadAsset<T> works without one.
    static const std::map<std::type_index, AssetDecoder> decoders = {
        {typeid(TextAsset), &AssetTraits<TextAsset>::Decode},
        {typeid(ObjectTemplate), &AssetTraits<ObjectTemplate>::Decode},
        {typeid(AudioClip), &AssetTraits<AudioClip>::Decode},
        {typeid(VideoClip), &AssetTraits<VideoClip>::Decode},
        {typeid(Sprite), &AssetTraits<Sprite>::Decode},
        {typeid(Texture2D), &AssetTraits<Texture2D>::Decode},
        {typeid(AnimationClip), &AssetTraits<AnimationClip>::Decode},
        {typeid(Material), &AssetTraits<Material>::Decode},
    };
    auto it = decoders.find(type);
    return it == decoders.end() ? nullptr : &it->second;
}

AssetResult AssetTraits<AnimationClip>::Decode(const std::string& key, const AssetBytes& bytes) {
    return Shared(AnimationClip::FromJson(AsText(bytes), ClipName(key)), key);
}

static Result<Material> MaterialFromJson(std::string_view text, std::string name) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Text that is not valid JSON parses to a discarded value, which is no object either, so this
    // one test covers both cases.
    if (!doc.is_object()) return Error{"a material is a JSON object"};
    for (const char* table : {"floats", "colors"}) {
        // Needed before the loops below: items() also walks a list, and [1, 2] would set
        // properties named "0" and "1".
        if (doc.contains(table) && !doc[table].is_object()) return Error{std::string(table) + " is a JSON object"};
    }
    // value() throws when the stored type differs, and the call on the next line stands outside
    // the try block.
    if (doc.contains("shader") && !doc["shader"].is_string()) return Error{"shader is a text"};
    Material material(doc.value("shader", std::string()));
    material.name = std::move(name);
    try {
        const nlohmann::json floats = doc.value("floats", nlohmann::json::object());
        const nlohmann::json colors = doc.value("colors", nlohmann::json::object());
        for (const auto& [property, value] : floats.items()) {
            if (!value.is_number() || !std::isfinite(value.get<double>())) return Error{property + " is not a finite number"};
            material.SetFloat(property, value.get<float>());
        }
        for (const auto& [property, value] : colors.items()) {
            // get<Color> runs the from_json of JsonFormats, which throws on a malformed colour;
            // the catch below turns that into an Error.
            material.SetColor(property, value.get<Color>());
        }
    } catch (const std::exception& e) {
        return Error{e.what()};
    }
    return material;
}

AssetResult AssetTraits<Material>::Decode(const std::string& key, const AssetBytes& bytes) {
    return Shared(MaterialFromJson(AsText(bytes), ClipName(key)), key);
}

}  // namespace engine
