#include "core/AnimationCommandsInfobar.h"

#include "core/MainController.h"
#include "framework/DebugCanvasLines.h"

namespace zorbel {

void AnimationCommandsInfobar::Reflect(engine::TypeBuilder<AnimationCommandsInfobar>& type) {
    type.Field("animating_info_bar_height", &AnimationCommandsInfobar::animating_info_bar_height)
        .Field("info_bar_height_percent", &AnimationCommandsInfobar::info_bar_height_percent)
        .Method("ShowCreateMoreButtons", &AnimationCommandsInfobar::ShowCreateMoreButtons)
        .Method("EnableInfoBarScroll", &AnimationCommandsInfobar::EnableInfoBarScroll);
}

void AnimationCommandsInfobar::ShowCreateMoreButtons() {
    if (auto* hub = MainController::Instance.get()) hub->ShowCreateMoreButtons();
}

void AnimationCommandsInfobar::EnableInfoBarScroll() {
    // The panel's own scroll list comes with the result screen; the layout is here already.
    if (auto* lines = DebugCanvasLines::Instance.get()) lines->ReArrangeInfoBar();
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AnimationCommandsInfobar);
