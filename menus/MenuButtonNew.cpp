/*
 * Restarts a button's clip by name, stopping the running one first; a button without an Animation
 * component is left alone.
 */
#include "menus/MenuButtonNew.h"

#include "engine/animation/Animation.h"
#include "engine/scene/GameObject.h"

namespace zorbel {

void MenuButtonNew::PlayAnimation(const std::string& animation_name) {
    auto* animation = GetComponent<engine::Animation>();
    if (!animation) return;
    animation->Stop();
    animation->Play(animation_name);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::MenuButtonNew);
