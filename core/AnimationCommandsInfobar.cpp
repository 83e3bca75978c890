/*
 * Turns the panel's animated fraction into a height on every update and passes the clips' events
 * on to the result screen. The panel's background and its largest height belong to ResultControl,
 * so while that instance is absent the height stays as it is.
 */
#include "core/AnimationCommandsInfobar.h"

#include "core/ResultControl.h"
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
    ResultControl* result = ResultControl::Instance.get();
    engine::RectTransform* bg = result && result->infobar_bg ? result->infobar_bg->rectTransform() : nullptr;
    if (!bg) return;
    // The width is written back as read. With a largest height of 800 and a fraction of 0.25, the
    // panel becomes 200 high.
    bg->SetSizeDelta({bg->sizeDelta().x, result->infobar_bg_max_height_ * info_bar_height_percent});
}

void AnimationCommandsInfobar::ShowCreateMoreButtons() {
    if (ResultControl* result = ResultControl::Instance.get()) result->ShowCreateMoreButtons();
}

void AnimationCommandsInfobar::EnableInfoBarScroll() {
    if (ResultControl* result = ResultControl::Instance.get()) result->EnableInfobarScroll();
    // Runs whether or not a result screen exists.
    if (auto* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrangeInfoBar");
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AnimationCommandsInfobar);
