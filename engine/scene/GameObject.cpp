/*
 * Builds the object tree and keeps the parent link, sibling list, scene and active flag in step as
 * it changes. Make hands a new object to the World and places it through SetParent, which also
 * serves later moves. A change of activity first updates the flags down the tree, then has
 * Lifecycle refresh the subtree. Destruction marks objects and components dead and unlinks the
 * object at once, but leaves the memory to the World's queue, so code here checks alive() before
 * using a component.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {
GameObject::GameObject(World& world, std::string name, bool rect, bool is_template)
    : world_(&world), name_(std::move(name)), is_template_(is_template) {
    std::unique_ptr<Transform> transform;
    if (rect) {
        auto made = std::make_unique<RectTransform>();
        rect_transform_ = made.get();
        transform = std::move(made);
    } else {
        transform = std::make_unique<Transform>();
    }
    // The transform is set up by hand rather than through Attach, and marked awoken. It takes slot
    // 0 of components_, which UseRectTransform relies on when it swaps it.
    transform->game_object_ = this;
    transform->type_ = &transform->GetType();
    transform->awoken_ = true;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Make(std::string name, GameObject* parent, bool rect, bool is_template) {
    World& world = World::Current();
    // A child made under a template is a template too, whatever the caller asked for.
    is_template = is_template || (parent && parent->is_template_);
    GameObject& made = world.Adopt(std::unique_ptr<GameObject>(new GameObject(world, std::move(name), rect, is_template)));
    // The new object has no scene yet; SetParent sees that from the null scene_ and gives it its
    // first place.
    made.SetParent(parent, false);
    return made;
}

GameObject& GameObject::Create(std::string name, GameObject* parent) { return Make(std::move(name), parent, false, false); }
GameObject& GameObject::CreateUI(std::string name, GameObject* parent) { return Make(std::move(name), parent, true, false); }
GameObject& GameObject::CreateTemplate(std::string name, bool rect) { return Make(std::move(name), nullptr, rect, true); }

// Updates flags only and runs no hooks. The result tells the caller whether a Lifecycle refresh is
// due.
bool GameObject::UpdateActiveInHierarchy() {
    const bool active = alive() && active_self_ && (!parent_ || parent_->active_in_hierarchy_);
    if (active == active_in_hierarchy_) return false;
    active_in_hierarchy_ = active;
    // The children's flags follow from this one; where it did not change, neither did theirs.
    for (GameObject* child : children_) child->UpdateActiveInHierarchy();
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_self_ == active || !alive()) return;
    active_self_ = active;
    world_->HierarchyChanged();
    // Under an inactive parent only active_self_ changes: the object stays inactive in the
    // hierarchy until the parent becomes active.
    if (UpdateActiveInHierarchy()) Lifecycle::RefreshSubtree(*this);
}

RectTransform& GameObject::UseRectTransform() {
    if (RectTransform* rect = rectTransform()) return *rect;
    auto rect = std::make_unique<RectTransform>();
    rect->game_object_ = this;
    rect->type_ = &rect->GetType();
    rect->awoken_ = true;
    RectTransform& made = *rect;
    // Read before the swap below, since the old transform gives up its slot; the position is
    // applied only once the new one is in place and the children know of it.
    const glm::vec3 position = transform_->localPosition();
    made.SetLocalRotation(transform_->localRotation());
    made.SetLocalScale(transform_->localScale());
    // Code may still hold the old Transform by reference: its memory stays
    // until the end of the frame, like any destroyed component's.
    Lifecycle::Retire(*world_, std::move(components_[0]));
    components_[0] = std::move(rect);
    transform_ = &made;
    rect_transform_ = &made;
    // The children now stand in a rect, where before they stood at a point.
    for (GameObject* child : children_) child->transform_->ParentChanged();
    made.SetLocalPosition(position);
    Lifecycle::NotifyRectChanged(*this);
    return made;
}

GameObject& GameObject::root() {
    GameObject* at = this;
    while (at->parent_) at = at->parent_;
    return *at;
}

// A root's siblings are its scene's roots, so an object without a parent must have a scene before
// this is called.
std::vector<GameObject*>& GameObject::Siblings() {
    if (parent_) return parent_->children_;
    return scene_->roots_;
}

void GameObject::SetParent(GameObject* parent, bool world_position_stays) {
    if (!alive()) return;
    if (parent && !parent->alive()) {
        world_->log().Write(LogLevel::Error, "\"" + name_ + "\" cannot move under a destroyed object");
        // An object that already has a place simply stays there.
        if (scene_) return;
        parent = nullptr;  // a new object still needs a place: the scene root
    }
    // IsChildOf counts the object itself and its whole chain of parents, so this refuses any
    // cycle. A cycle would make walks such as root() run forever.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        world_->log().Write(LogLevel::Error, "\"" + name_ + "\" cannot become a child of itself or of its own child");
        return;
    }
    // The world pose has to be read while the old parent is still linked.
    const glm::vec3 position = transform_->position();
    const glm::quat rotation = transform_->rotation();
    const glm::vec3 scale = transform_->lossyScale();

    // Siblings() reads parent_ and scene_, so the old list must be left before either changes.
    if (scene_) std::erase(Siblings(), this);
    parent_ = parent;
    // A child takes its parent's scene. Without a parent, a template goes to the template scene
    // and another object keeps its scene, except that one with no scene yet, or one coming out of
    // the template scene, goes to the active scene.
    Scene* scene = parent ? parent->scene_
                          : (is_template_ ? &world_->scenes().templateScene()
                                          : (scene_ && scene_ != &world_->scenes().templateScene() ? scene_ : &world_->scenes().activeScene()));
    Lifecycle::ForSubtree(*this, [&](GameObject& o) { o.scene_ = scene; });
    // The object always joins at the end, so setting the same parent again makes it the last
    // sibling.
    Siblings().push_back(this);
    world_->HierarchyChanged();
    transform_->ParentChanged();
    const bool activity_changed = UpdateActiveInHierarchy();

    if (world_position_stays) {
        transform_->SetPosition(position);
        transform_->SetRotation(rotation);
        // Divides the parent's scale out again: a world scale of 2 under a parent scaled by 4
        // needs a local scale of 0.5.
        const glm::vec3 parent_scale = parent ? parent->transform_->lossyScale() : glm::vec3(1);
        transform_->SetLocalScale(scale / parent_scale);
    }
    // Comes last, when links, scene and pose are settled.
    if (activity_changed) Lifecycle::RefreshSubtree(*this);
}

GameObject& GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("GetChild: index " + std::to_string(index) + " out of range");
    return *children_[static_cast<size_t>(index)];
}

// An object missing from its list, such as a destroyed one, gives 0, the same answer as a first
// sibling.
int GameObject::GetSiblingIndex() const {
    const auto& siblings = const_cast<GameObject*>(this)->Siblings();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    const bool placed = at != siblings.end();
    // A listed object is taken out before it is put back, so its highest index is size - 1. Moving
    // A to 2 in A, B, C leaves B, C and inserts at 2, which gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - (placed ? 1 : 0));
    // A sort that keeps the order (the stage's depth sort, a step at a time) changes nothing.
    if (placed && at - siblings.begin() == index) return;
    std::erase(siblings, this);
    siblings.insert(siblings.begin() + index, this);
    world_->HierarchyChanged();
}

// Passes one more than the last index and relies on the clamp: with 3 siblings, 3 becomes 2.
void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

// An object counts as a child of itself.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* at = this; at; at = at->parent_) {
        if (at == &ancestor) return true;
    }
    return false;
}

// Follows one name per level, so "Arm/Hand" looks for Arm among the children and then for Hand
// below it. The first living match is final: if that Arm has no Hand, a second Arm is not tried.
// Inactive children are found too, and an empty path gives null.
GameObject* GameObject::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const GameObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const GameObject* child : at->children_) {
            if (child->alive() && child->name_ == name) {
                next = child;
                break;
            }
        }
        at = next;
    }
    return const_cast<GameObject*>(at);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached.game_object_ = this;
    attached.type_ = &attached.GetType();
    // Owner and type are set and the component is in the list before the World registers it and
    // Wake runs, so it is complete by then. The reference stays valid if the list grows, because
    // the component itself lives on the heap.
    components_.push_back(std::move(component));
    world_->RegisterComponent(attached);
    Lifecycle::Wake(attached);
    return attached;
}

Component* GameObject::AddComponent(std::string_view type_name) {
    const TypeInfo* type = TypeRegistry::Find(type_name);
    if (!type) {
        world_->log().Write(LogLevel::Error, "Unknown component type " + std::string(type_name));
        return nullptr;
    }
    return AddComponent(*type);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.Create();
    // An object has exactly one transform, made in its constructor, so a second is refused here
    // and the created component is dropped.
    if (!component || Lifecycle::IsTransform(*component)) return nullptr;
    return &Attach(std::move(component));
}

// Matches derived types as well and returns the first in the order of the list. An unknown type
// name gives null without a log entry, unlike AddComponent.
Component* GameObject::GetComponent(std::string_view type_name) const {
    const TypeInfo* type = TypeRegistry::Find(type_name);
    if (!type) return nullptr;
    for (const auto& component : components_) {
        if (component->alive() && component->type_->IsA(*type)) return component.get();
    }
    return nullptr;
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> live;
    for (const auto& component : components_) {
        if (component->alive()) live.push_back(component.get());
    }
    return live;
}

// Collects the receivers first and calls them afterwards, so components added by a receiver do not
// get this message. The result counts the calls made, including those that threw: if the first of
// three receivers destroys the third, it is 2.
int GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
    // Handles, not pointers: a receiver may destroy another receiver, or the object.
    std::vector<std::pair<Ref<Component>, const MethodInfo*>> receivers;
    for (const auto& component : components_) {
        if (!component->alive()) continue;
        if (const MethodInfo* info = component->GetType().FindMethod(method, KindOf(arg))) receivers.emplace_back(component.get(), info);
    }
    if (receivers.empty()) {
        world_->log().Write(LogLevel::Error, "SendMessage: no component of \"" + name_ + "\" has a method " + std::string(method) +
                                                 " taking " + std::string(ArgKindName(KindOf(arg))));
        return 0;
    }
    int ran = 0;
    for (auto& [receiver, info] : receivers) {
        Component* component = receiver.get();
        if (!component) continue;
        // One receiver's exception is logged and the remaining receivers still get the message.
        try {
            info->call(*component, arg);
        } catch (const std::exception& e) {
            world_->log().Write(LogLevel::Exception, std::string(e.what()) + " (in " + component->GetType().name() + "." +
                                                         info->name + " on \"" + name_ + "\")");
        }
        ++ran;
    }
    return ran;
}

bool GameObject::HasReceiver(std::string_view method, ArgKind arg) const {
    for (const auto& component : components_) {
        if (component->alive() && component->GetType().FindMethod(method, arg)) return true;
    }
    return false;
}

int SendMessage(GameObject& target, std::string_view method, const MessageArg& arg) { return target.SendMessage(method, arg); }

// False when no method fits the name and argument kind or the target is destroyed. An exception
// from the method reaches the caller, unlike in SendMessage.
bool CallMethod(Component& target, std::string_view method, const MessageArg& arg) {
    const MethodInfo* info = target.GetType().FindMethod(method, KindOf(arg));
    if (!info || !target.alive()) return false;
    info->call(target, arg);
    return true;
}

void Lifecycle::Destroy(GameObject& object) {
    if (!object.alive()) return;
    World& world = object.world();
    // OnDisable while the subtree is still whole and alive.
    ForSubtree(object, [&](GameObject& o) {
        // Goes by index and rereads the size, because an OnDisable may add a component and so move
        // the list's storage.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            world.routines().StopAllOf(&c);
            // OnDisable goes only to components that were sent OnEnable.
            if (c.enable_sent_) {
                SetRunning(c, false);
                Call(c, &Component::OnDisable, "OnDisable");
            }
        }
    });
    if (!object.alive()) return;  // an OnDisable destroyed it already
    // The whole subtree is marked before anything is unlinked, so no descendant is left alive
    // under a destroyed parent.
    ForSubtree(object, [&](GameObject& o) {
        for (auto& c : o.components_) MarkDead(*c);
        o.MarkDead();
        o.active_in_hierarchy_ = false;
    });
    // Out of the hierarchy at once, so lookups by name and sibling indices
    // never see a destroyed object.
    if (object.scene_) std::erase(object.Siblings(), &object);
    object.parent_ = nullptr;
    world.HierarchyChanged();
    // Only the top object is queued; its descendants stay linked below it.
    world.QueueDestroy(object);
}

void Lifecycle::Destroy(Component& component) {
    if (!component.alive()) return;
    if (IsTransform(component)) {
        component.gameObject().world().log().Write(LogLevel::Error, "A Transform cannot be destroyed without its object");
        return;
    }
    World& world = component.gameObject().world();
    world.routines().StopAllOf(&component);
    if (component.enable_sent_) {
        SetRunning(component, false);
        Call(component, &Component::OnDisable, "OnDisable");
    }
    // The OnDisable above may have destroyed this component or its object, and it must not be
    // queued twice.
    if (!component.alive()) return;
    // The component stays in its object's list for now; being dead is what hides it from lookups.
    MarkDead(component);
    world.HierarchyChanged();
    world.QueueDestroy(component);
}

void Lifecycle::KeepOnLoad(GameObject& object) {
    if (!object.alive()) return;
    if (object.parent_) {
        object.world().log().Write(LogLevel::Warning, "DontDestroyOnLoad only works for root objects (\"" + object.name_ + "\")");
        return;
    }
    Scene& persistent = object.world().scenes().persistentScene();
    if (object.scene_ == &persistent) return;
    // For a root, Siblings() is the list of scene_, so it must leave the old scene's roots before
    // scene_ changes.
    std::erase(object.Siblings(), &object);
    ForSubtree(object, [&](GameObject& o) { o.scene_ = &persistent; });
    persistent.roots_.push_back(&object);
    object.world().HierarchyChanged();
}

void Destroy(GameObject& object) { Lifecycle::Destroy(object); }
void Destroy(Component& component) { Lifecycle::Destroy(component); }
void DontDestroyOnLoad(GameObject& object) { Lifecycle::KeepOnLoad(object); }

}  // namespace engine
