/*
 * Copies an object tree in two passes. CloneTree builds the new objects and components first,
 * recording which copy stands for which source. Instantiate then copies the reflected fields
 * through the finished remap table, so a field may refer to an object that comes later in the
 * tree.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;

GameObject& CloneTree(const GameObject& source, GameObject* parent, ObjectRemap& remap, ComponentPairs& pairs) {
    GameObject& copy = source.rectTransform() ? GameObject::CreateUI(source.name(), parent) : GameObject::Create(source.name(), parent);
    copy.SetActive(source.activeSelf());
    remap[&source] = &copy;
    // The new object already has its Transform, so that one is paired here and skipped in the loop
    // below.
    remap[&source.transform()] = &copy.transform();
    pairs.emplace_back(&source.transform(), &copy.transform());
    for (Component* component : source.components()) {
        if (component == &source.transform()) continue;
        const TypeInfo& type = component->GetType();
        Component* made = copy.AddComponent(type);
        // A component that cannot be created is logged and gets no remap entry or pair; its
        // siblings and the children are still copied.
        if (!made) {
            copy.world().log().Write(LogLevel::Error, "Instantiate: " + type.name() + " on \"" + source.name() + "\" cannot be copied");
            continue;
        }
        made->SetEnabled(component->enabled());
        remap[component] = made;
        pairs.emplace_back(component, made);
    }
    for (const GameObject* child : source.children()) CloneTree(*child, &copy, remap, pairs);
    return copy;
}

}  // namespace

GameObject& Instantiate(const GameObject& original, GameObject* parent) {
    World& world = World::Current();
    // The copy wakes only once every field is in place, references included.
    World::AwakeBatch batch(world);
    ObjectRemap remap;
    ComponentPairs pairs;
    GameObject& copy = CloneTree(original, parent, remap, pairs);
    for (auto& [from, to] : pairs) {
        for (const FieldInfo* field : from->GetType().fields()) field->copy(*from, *to, remap);
    }
    return copy;
}

}  // namespace engine
