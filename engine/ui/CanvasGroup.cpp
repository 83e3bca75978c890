/*
 * Folds the CanvasGroups on an object and its ancestors into one alpha, one interactable flag and
 * one raycast flag. The three queries share the upward walk of ForEachGroup and differ only in how
 * they combine values. Nothing is cached, and an object under no enabled group gets 1, true and
 * true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {

// Visits the enabled groups from `object` up to the first that ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* at = &object; at; at = at->parent()) {
        bool ignore_parents = false;
        at->ForEachComponent<CanvasGroup>([&](CanvasGroup& group) {
            // A disabled group is passed over whole, so its ignoreParentGroups doesn't end the
            // walk either.
            if (ignore_parents || !group.enabled()) return;
            visit(group);
            ignore_parents = group.ignoreParentGroups;
        });
        if (ignore_parents) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    // Alphas of 0.5 here and 0.8 on the parent give 0.4, or 0.5 if the object's own group ignores
    // its parents.
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.alpha; });
    return alpha;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { interactable = interactable && group.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { blocks = blocks && group.blocksRaycasts; });
    return blocks;
}

}  // namespace engine
