#pragma once
// Plays a clip from its start on an object's Animation, stopping whatever it
// played; nothing for a missing object or one without an Animation.
#include "engine/animation/Animation.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace zorbel {

inline void RestartClip(engine::GameObject* object, const std::string& clip) {
    if (!object) return;
    if (auto* animation = object->GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play(clip);
    }
}

}  // namespace zorbel
