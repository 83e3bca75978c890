#pragma once
// A node of a World's scene: a name, an active flag, a place among its
// parent's children, a Transform (or RectTransform) and components.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RectTransform;
class Scene;
class Transform;
class World;

class GameObject : public Object {
public:
    // A new active object in the World's active scene (under `parent` if given).
    static GameObject& Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // The same with a RectTransform, for UI.
    static GameObject& CreateUI(std::string name = "GameObject", GameObject* parent = nullptr);
    // An object outside every scene that never runs: the source of Instantiate
    // (the asset catalogue builds its templates so). Its children are templates too.
    static GameObject& CreateTemplate(std::string name, bool rect = false);

    ~GameObject() override;

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return is_template_; }

    const std::string& name() const { return name_; }
    // Counted for the screen reader, as every change it may read.
    void SetName(std::string name) {
        name_ = std::move(name);
        ReadableChanges::Note();
    }

    bool activeSelf() const { return active_self_; }
    // Kept up to date as objects are activated, moved and destroyed.
    bool activeInHierarchy() const { return active_in_hierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    RectTransform* rectTransform() const { return rect_transform_; }
    // Swaps the Transform for a RectTransform keeping the local pose (UI components ask for one).
    RectTransform& UseRectTransform();

    GameObject* parent() const { return parent_; }
    GameObject& root();
    // Moves the object under `parent` (nullptr: the scene root) as its last child.
    // With `world_position_stays` the world pose is kept, otherwise the local one.
    void SetParent(GameObject* parent, bool world_position_stays = true);
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject& ancestor) const;

    // A descendant by name ("Text") or by path of names ("Update Button/Text");
    // the first child of each name counts, as in the editor's hierarchy.
    GameObject* Find(std::string_view path) const;

    template <class T>
    T& AddComponent();
    // By type name, as scenes and templates name them; nullptr when unknown.
    Component* AddComponent(std::string_view type_name);
    Component* AddComponent(const TypeInfo& type);  // nullptr when the type cannot be created

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(std::string_view type_name) const;
    // Live components in order, the Transform first.
    std::vector<Component*> components() const;
    // Calls `visit(T&)` for each live component of type T in order, without making a list.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const;

    // Runs `method` on every component of this object that has it with this
    // argument type; returns how many ran. None: an error line in the log.
    int SendMessage(std::string_view method, const MessageArg& arg = {});
    // Whether SendMessage(method, an argument of that kind) would reach a component.
    bool HasReceiver(std::string_view method, ArgKind arg) const;

private:
    friend class World;
    friend struct Lifecycle;

    GameObject(World& world, std::string name, bool rect, bool is_template);
    static GameObject& Make(std::string name, GameObject* parent, bool rect, bool is_template);
    Component& Attach(std::unique_ptr<Component> component);
    std::vector<GameObject*>& Siblings();
    // After the object's own flag or its parent changed; false when nothing changed.
    bool UpdateActiveInHierarchy();
    template <class T>
    static T* Typed(Component* component);
    // Depth first from this object; `take` returns false to stop.
    template <class Take>
    bool VisitComponents(Take& take, bool include_inactive) const;
    template <class Take>
    void CollectInChildren(Take&& take, bool include_inactive) const;

    World* world_;
    Scene* scene_ = nullptr;
    std::string name_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool is_template_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform* transform_ = nullptr;
    RectTransform* rect_transform_ = nullptr;  // transform_ when it is one
    std::vector<std::unique_ptr<Component>> components_;
};

// Dead at once for every handle to the object, its subtree and their
// components; routines stop; memory goes at the end of the frame. A second
// Destroy of the same object does nothing.
void Destroy(GameObject& object);
void Destroy(Component& component);
template <class T>
void Destroy(const Ref<T>& ref) {
    if (T* object = ref.get()) Destroy(*object);
}

// A deep copy of the tree with its components and serialised fields, under
// `parent` (or at the scene root). References to objects and components inside
// the copied tree point into the copy; references outside it are kept.
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, GameObject* parent = nullptr);

// Keeps the root object through scene loads.
void DontDestroyOnLoad(GameObject& object);

int SendMessage(GameObject& target, std::string_view method, const MessageArg& arg = {});
// Runs `method` on this one component; false when its type has no such method.
bool CallMethod(Component& target, std::string_view method, const MessageArg& arg = {});

// ----------------------------------------------------------------------------

template <class T>
T& GameObject::AddComponent() {
    static_assert(std::is_same_v<typename T::ThisType, T>, "declare the component with ENGINE_COMPONENT(Type, Base)");
    T::StaticType();
    return static_cast<T&>(Attach(std::make_unique<T>()));
}

namespace detail {
// A type declared with ENGINE_COMPONENT: the registry knows it and its bases.
template <class T>
concept RegisteredComponent = requires { typename T::ThisType; } && std::is_same_v<typename T::ThisType, T>;
}  // namespace detail

// The component as a T, or nullptr. Registered types are checked against the
// type's chain of bases in constant time; other types (interfaces a component
// implements) by the language's cast.
template <class T>
T* GameObject::Typed(Component* component) {
    if constexpr (detail::RegisteredComponent<T>) {
        return component->type_->IsA(T::StaticType()) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

template <class T, class Visit>
void GameObject::ForEachComponent(Visit&& visit) const {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* component = components_[i].get();
        if (!component->alive()) continue;
        if (T* typed = Typed<T>(component)) visit(*typed);
    }
}

template <class Take>
bool GameObject::VisitComponents(Take& take, bool include_inactive) const {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* component = components_[i].get();
        if (component->alive() && !take(component)) return false;
    }
    for (const GameObject* child : children_) {
        if (!child->alive() || (!include_inactive && !child->active_self_)) continue;
        if (!child->VisitComponents(take, include_inactive)) return false;
    }
    return true;
}

template <class Take>
void GameObject::CollectInChildren(Take&& take, bool include_inactive) const {
    if (!alive() || (!include_inactive && !activeInHierarchy())) return;
    VisitComponents(take, include_inactive);
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (!component->alive()) continue;
        if (T* typed = Typed<T>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    ForEachComponent<T>([&](T& typed) { found.push_back(&typed); });
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
    T* found = nullptr;
    CollectInChildren([&](Component* c) {
        found = Typed<T>(c);
        return found == nullptr;
    }, include_inactive);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool include_inactive) const {
    std::vector<T*> found;
    CollectInChildren([&](Component* c) {
        if (T* typed = Typed<T>(c)) found.push_back(typed);
        return true;
    }, include_inactive);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* at = this; at; at = at->parent_) {
        if (T* found = at->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return game_object_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
    return game_object_->GetComponentInChildren<T>(include_inactive);
}

template <class T>
    requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, GameObject* parent) {
    const GameObject& source = original.gameObject();
    const auto originals = source.components();
    size_t index = 0;
    while (originals[index] != &original) ++index;
    GameObject& copy = Instantiate(source, parent);
    return static_cast<T&>(*copy.components()[index]);
}

// Shows or hides a held object; an empty or dead handle does nothing.
inline void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace engine

#include "engine/scene/Transform.h"
