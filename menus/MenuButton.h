#pragma once
// A button of the More Stuff screen. Its show and hide clips animate
// `width_percent` and end with an event; while one plays, the background's
// width follows it between the collapsed width and the full width the
// template gave it.
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>

namespace zorbel {

class MenuButton : public engine::Component {
    ENGINE_COMPONENT(MenuButton, engine::Component)

public:
    static constexpr float collapsed_width = 188;

    float width_percent = 1;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> icon_bg;
    engine::Ref<engine::Image> icon;
    int32_t start_bg_w = 0;
    bool animation_playing = false;

    void PlayAnimation(const std::string& animation_name);
    // The end events of the show and the hide clip.
    void ShowAnimationComplete();
    void HideAnimationComplete();
    // The background's width for the current `width_percent` (clamped to 0..1).
    void UpdateBgWidth();

    static void Reflect(engine::TypeBuilder<MenuButton>& type);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace zorbel
