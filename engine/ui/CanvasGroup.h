#pragma once
// Opacity and interactivity of a whole subtree. Alphas multiply down the tree
// (unless a group ignores its parents); a group at alpha 0 hides its subtree
// from the screen reader, a non-interactable one disables its buttons.
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup, Component)
public:
    Readable<float> alpha = 1;
    Readable<bool> interactable = true;
    Readable<bool> blocksRaycasts = true;
    Readable<bool> ignoreParentGroups = false;

    // The product of the enabled groups' alphas from `object` up.
    static float EffectiveAlpha(const GameObject& object);
    static bool IsInteractable(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);

    static void Reflect(TypeBuilder<CanvasGroup>& type);
};

}  // namespace engine
