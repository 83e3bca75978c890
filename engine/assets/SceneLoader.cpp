/*
 * Turns parsed descriptions into live objects, for a template or a whole scene. A scene name is
 * first matched to a key in the asset store's catalog, then its text is read, parsed and built. A
 * TreeBuilder makes the objects of one file with Create and then gives them components and field
 * values with Fill, which needs Create to have run for every top object. Errors travel up as
 * Results and gain a prefix at several levels, and a failed build destroys the top objects it
 * made.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/BuiltInComponents.h"
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ServiceHost.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <tuple>

namespace engine {
namespace {

using nlohmann::json;

constexpr std::string_view kSceneSuffix = ".scene.json";

// An absent member is no error and leaves `out` as it was, so the caller presets it with the value
// to keep. `out` is written only after both elements have been checked.
Status ReadVector(const json& layout, const char* name, glm::vec2& out) {
    auto it = layout.find(name);
    if (it == layout.end()) return {};
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        return Error{std::string("\"") + name + "\" is not two numbers"};
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return {};
}

Status ReadVector(const json& layout, const char* name, glm::vec3& out) {
    auto it = layout.find(name);
    if (it == layout.end()) return {};
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
        return Error{std::string("\"") + name + "\" is not three numbers"};
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return {};
}

// Starts from the object's current values and overwrites those the description names, so a partial
// "rect" or "transform" is valid. An error may leave the object partly laid out; the builder's
// callers then destroy the whole tree.
Status ApplyLayout(const ObjectDescription& description, GameObject& object) {
    const json& layout = description.layout;
    if (layout.is_null()) return {};
    // A RectTransform replaces the Transform: take the transform after the swap.
    if (description.has_rect) object.UseRectTransform();
    Transform& transform = object.transform();
    glm::vec3 position = transform.localPosition(), rotation = transform.localEulerAngles(), scale = transform.localScale();
    if (description.has_rect) {
        RectTransform& rect = *object.rectTransform();
        glm::vec2 anchor_min = rect.anchorMin(), anchor_max = rect.anchorMax(), pivot = rect.pivot();
        glm::vec2 anchored = rect.anchoredPosition(), size = rect.sizeDelta();
        // The braced list runs all five reads before the loop looks at the first status, so no
        // setter below runs if any read failed. The error reported is the first in this order.
        for (auto status : {ReadVector(layout, "anchorMin", anchor_min), ReadVector(layout, "anchorMax", anchor_max),
                            ReadVector(layout, "pivot", pivot), ReadVector(layout, "anchoredPosition", anchored),
                            ReadVector(layout, "sizeDelta", size)}) {
            ZORBEL_TRY(status);
        }
        rect.SetAnchorMin(anchor_min);
        rect.SetAnchorMax(anchor_max);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(anchored);
        rect.SetSizeDelta(size);
    } else if (Status status = ReadVector(layout, "position", position); !status) {
        return status;
    } else {
        transform.SetLocalPosition(position);
    }
    // Read for both kinds of object: a "rect" member may carry "rotation" and "scale" too, while
    // "position" counts only in a "transform".
    ZORBEL_TRY(ReadVector(layout, "rotation", rotation));
    ZORBEL_TRY(ReadVector(layout, "scale", scale));
    transform.SetLocalEulerAngles(rotation);
    transform.SetLocalScale(scale);
    return {};
}

// One file's objects, made in two passes so that references may point
// anywhere in the file, forwards or backwards.
class TreeBuilder {
public:
    explicit TreeBuilder(bool templates) : templates_(templates) {}

    // Makes the object, then its children by recursion, so made_ lists parents before their
    // children: Popup with children Header and Body gives Popup, Header, Body in made_ and only
    // Popup in tops_. The description must outlive the builder, since made_ keeps its address.
    Result<GameObject*> Create(const ObjectDescription& description, GameObject* parent) {
        // templates_ matters only for an object without a parent; a child is made under its parent
        // in either mode.
        GameObject& object = parent ? (description.has_rect ? GameObject::CreateUI(description.name, parent)
                                                            : GameObject::Create(description.name, parent))
                         : templates_ ? GameObject::CreateTemplate(description.name, description.has_rect)
                         : description.has_rect ? GameObject::CreateUI(description.name)
                                                : GameObject::Create(description.name);
        // Recorded before the layout is applied, so that DestroyAll also reaches an object whose
        // layout fails.
        if (!parent) tops_.push_back(&object);
        made_.push_back({&description, &object});
        if (Status status = ApplyLayout(description, object); !status) return Fail(description, status);
        for (const auto& child : description.children) {
            // A child's error passes up unchanged, so the message names the object that failed and
            // not its ancestors.
            ZORBEL_TRY(Create(child, &object));
        }
        return &object;
    }

    // Components once every object exists, then their fields once every
    // component exists, so references may point anywhere in the file.
    Status Fill() {
        // Pairs each component with its own description, because an object may have several of one
        // type and a lookup by type could not tell them apart.
        std::vector<std::tuple<const ObjectDescription*, const ComponentDescription*, Component*>> added;
        for (const auto& [description, object] : made_) {
            for (const auto& component : description->components) {
                Component* made = AddComponent(*object, component.type);
                // An unknown type ends the build before a single field has been set.
                if (!made) return Fail(*description, Error{"unknown component type \"" + component.type + "\""});
                added.emplace_back(description, &component, made);
            }
        }
        for (const auto& [description, component, made] : added) {
            if (Status status = SetFields(*made, *component); !status) return Fail(*description, status);
        }
        // Active flags last, so that an inactive object still gets its components.
        for (const auto& [description, object] : made_) {
            if (!description->active) object->SetActive(false);
        }
        return {};
    }

    // Goes through the tops only, as the other objects hang below them. Call it once, after a
    // failure; on success the objects stay and the builder just forgets them.
    void DestroyAll() {
        for (GameObject* top : tops_) Destroy(*top);
    }

private:
    static Component* AddComponent(GameObject& object, const std::string& type) {
        // Components of which an object keeps one (its Transform) are set, not added.
        if (type == "Transform" || type == "RectTransform") return &object.transform();
        return object.AddComponent(type);
    }

    Status SetFields(Component& component, const ComponentDescription& description) {
        const TypeInfo& type = component.GetType();
        for (const auto& [name, value] : description.fields.items()) {
            const FieldInfo* field = type.FindField(name);
            if (!field) return Error{description.type + " has no field \"" + name + "\""};
            // Object references are looked up among this builder's own objects, hence the captured
            // `this`; assets come from the current store and need no builder state.
            FieldResolvers resolvers{[this](const json& ref) { return Resolve(ref); }, &ResolveAsset};
            Status status = field->SetFromJson(component, value, resolvers);
            // With the prefix Fail adds, a bad font size reads "Popup: Text.fontSize: ..." and so
            // leads to the place in the file.
            if (!status) return Error{description.type + "." + name + ": " + status.error().message};
        }
        return {};
    }

    // {"object": "Top/Child"} or {"object": "Top/Child", "component": "Text"}.
    Result<Object*> Resolve(const json& ref) const {
        // On a value that is not an object, find gives end(), so it may run before the type check
        // below.
        auto path = ref.find("object");
        if (!ref.is_object() || path == ref.end() || !path->is_string()) {
            return Error{"a reference is {\"object\": path} (with \"component\": type for a component)"};
        }
        GameObject* found = FindPath(path->get<std::string>());
        if (!found) return Error{"no object \"" + path->get<std::string>() + "\" in this file"};
        auto component = ref.find("component");
        if (component == ref.end()) return static_cast<Object*>(found);
        if (!component->is_string()) return Error{"\"component\" is a type name"};
        Component* typed = found->GetComponent(component->get<std::string>());
        if (!typed) return Error{"\"" + path->get<std::string>() + "\" has no " + component->get<std::string>()};
        return static_cast<Object*>(typed);
    }

    // {"asset": "Assets/..."}: the asset of the field's type, loaded now.
    static Result<std::shared_ptr<void>> ResolveAsset(const json& ref, std::type_index wanted) {
        auto key = ref.find("asset");
        if (!ref.is_object() || key == ref.end() || !key->is_string()) return Error{"an asset is {\"asset\": key}"};
        AssetStore* store = AssetStore::Current();
        if (!store) return Error{"no asset pack is installed"};
        ZORBEL_TRY_ASSIGN(auto asset, store->LoadNow(key->get<std::string>(), wanted));
        // The resolver's result type is a pointer to non-const void, so the const is cast away to
        // fit it.
        return std::const_pointer_cast<void>(asset);
    }

    // "Popup/Header" splits into the top name "Popup" and the rest "Header", which the object's
    // own Find resolves. Without a slash the whole path is the top name. The first top with that
    // name settles the search, even when the rest is not found below it.
    GameObject* FindPath(std::string_view path) const {
        const auto slash = path.find('/');
        const std::string_view top = path.substr(0, slash);
        for (GameObject* object : tops_) {
            if (object->name() != top) continue;
            return slash == std::string_view::npos ? object : object->Find(path.substr(slash + 1));
        }
        return nullptr;
    }

    static Error Fail(const ObjectDescription& description, const Status& status) {
        return Error{description.name + ": " + status.error().message};
    }

    bool templates_;
    // Both the starting points of reference paths and the list of what to destroy after a failure.
    std::vector<GameObject*> tops_;
    std::vector<std::pair<const ObjectDescription*, GameObject*>> made_;
};

}  // namespace

Result<GameObject*> BuildTemplate(const ObjectDescription& description) {
    RegisterBuiltInComponents();
    TreeBuilder builder(/*templates=*/true);
    auto root = builder.Create(description, nullptr);
    // A Create error becomes a Status here, so that one branch cleans up after either pass.
    Status filled = root ? builder.Fill() : Status(root.error());
    if (!filled) {
        builder.DestroyAll();
        return filled.error();
    }
    return *root;
}

Status BuildSceneObjects(const std::vector<ObjectDescription>& roots) {
    RegisterBuiltInComponents();
    // Must be in scope through Create and Fill: the new components wake only once it ends, with
    // their field values set.
    World::AwakeBatch batch(World::Current());
    // One builder serves all roots, so a field in one top object may refer to another, and a
    // failure in the last root also removes the earlier ones.
    TreeBuilder builder(/*templates=*/false);
    for (const auto& root : roots) {
        if (auto made = builder.Create(root, nullptr); !made) {
            builder.DestroyAll();
            return made.error();
        }
    }
    if (Status filled = builder.Fill(); !filled) {
        builder.DestroyAll();
        return filled;
    }
    return {};
}

Result<std::string> FindSceneKey(World& world, std::string_view name) {
    AssetStore* store = ServiceHost::Find<AssetStore>(world);
    if (!store) return Error{"no asset pack is installed"};
    std::string found;
    for (const std::string& key : store->catalog().Keys()) {
        if (!key.ends_with(kSceneSuffix)) continue;
        // For "Assets/X/Boot.scene.json" this is "Boot.scene.json", 15 characters, and cutting the
        // 11 of the suffix leaves "Boot". A key without a slash works too: rfind gives npos, and
        // adding 1 wraps to 0. The suffix holds no slash, so the file part is never shorter than
        // it.
        const std::string_view file = std::string_view(key).substr(key.rfind('/') + 1);
        if (file.substr(0, file.size() - kSceneSuffix.size()) != name) continue;
        // The search goes on after a match to notice a second one: folders do not count, so a
        // scene name must be unique in the whole pack.
        if (!found.empty()) return Error{"two scenes are named \"" + std::string(name) + "\": " + found + " and " + key};
        found = key;
    }
    if (found.empty()) return Error{"no scene \"" + std::string(name) + "\" in the pack"};
    return found;
}

Status LoadSceneFromPack(World& world, std::string_view name) {
    ZORBEL_TRY_ASSIGN(auto key, FindSceneKey(world, name));
    // The store needs no null check here, because FindSceneKey has already failed if there is
    // none.
    ZORBEL_TRY_ASSIGN(auto text, ServiceHost::Find<AssetStore>(world)->ReadText(key));
    auto roots = ParseSceneDescription(text);
    if (!roots) return Error{key + ": " + roots.error().message};
    if (Status built = BuildSceneObjects(*roots); !built) return Error{key + ": " + built.error().message};
    return {};
}

}  // namespace engine
