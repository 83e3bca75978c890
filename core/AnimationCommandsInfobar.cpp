#include "core/AnimationCommandsInfobar.h"

#include "core/MainController.h"
#include "engine/scene/GameObject.h"
#include "framework/DebugCanvasLines.h"

namespace zorbel {

void AnimationCommandsInfobar::Reflect(engine::TypeBuilder<AnimationCommandsInfobar>& type) {
    type.Field("animating_info_bar_height", &AnimationCommandsInfobar::animating_info_bar_height)
        .Field("info_bar_height_percent", &AnimationCommandsInfobar::info_bar_height_percent)
        .Method("ShowCreateMoreButtons", &AnimationCommandsInfobar::ShowCreateMoreButtons)
        .Method("EnableInfoBarScroll", &AnimationCommandsInfobar::EnableInfoBarScroll);
}

void AnimationCommandsInfobar::Start() { Instance = engine::Ref<AnimationCommandsInfobar>(this); }

void AnimationCommandsInfobar::Update() {
    if (!animating_info_bar_height) return;
    MainController* hub = MainController::Instance.get();
    engine::RectTransform* bg = hub && hub->infobar_bg ? hub->infobar_bg->rectTransform() : nullptr;
    if (!bg) return;
    bg->SetSizeDelta({bg->sizeDelta().x, hub->infobar_bg_max_height_ * info_bar_height_percent});
}

void AnimationCommandsInfobar::ShowCreateMoreButtons() {
    if (auto* hub = MainController::Instance.get()) hub->ShowCreateMoreButtons();
}

void AnimationCommandsInfobar::EnableInfoBarScroll() {
    if (auto* hub = MainController::Instance.get()) hub->EnableInfobarScroll();
    if (auto* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrangeInfoBar");
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AnimationCommandsInfobar);
