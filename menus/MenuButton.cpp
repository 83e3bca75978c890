/*
 * Keeps the width of a button's background in step with width_percent while a clip plays.
 * PlayAnimation turns the following on, Update applies the width on each frame, and the two
 * completion methods turn it off and pin the end value, so the last width does not depend on the
 * clip's final frame. Start must have measured the background first, since start_bg_w is the full
 * width.
 */
#include "menus/MenuButton.h"

#include "engine/animation/Animation.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace zorbel {

void MenuButton::Reflect(engine::TypeBuilder<MenuButton>& type) {
    type.Field("width_percent", &MenuButton::width_percent)
        .Field("bg", &MenuButton::bg)
        .Field("text", &MenuButton::text)
        .Field("icon_bg", &MenuButton::icon_bg)
        .Field("icon", &MenuButton::icon)
        .Method("ShowAnimationComplete", &MenuButton::ShowAnimationComplete)
        .Method("HideAnimationComplete", &MenuButton::HideAnimationComplete);
}

void MenuButton::Start() {
    if (bg) start_bg_w = static_cast<int32_t>(bg->rectTransform().rect().width);
}

void MenuButton::Update() {
    if (animation_playing) UpdateBgWidth();
}

void MenuButton::PlayAnimation(const std::string& animation_name) {
    animation_playing = true;
    if (auto* animation = GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play(animation_name);
    }
}

void MenuButton::ShowAnimationComplete() {
    animation_playing = false;
    width_percent = 1;
    UpdateBgWidth();
}

void MenuButton::HideAnimationComplete() {
    animation_playing = false;
    width_percent = 0;
    UpdateBgWidth();
}

void MenuButton::UpdateBgWidth() {
    if (!bg) return;
    const float t = std::clamp(width_percent, 0.0f, 1.0f);
    // With start_bg_w at 588 and t at 0.5 the width is 188 + 400 * 0.5 = 388.
    const float width = collapsed_width + (static_cast<float>(start_bg_w) - collapsed_width) * t;
    bg->rectTransform().SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::MenuButton);
