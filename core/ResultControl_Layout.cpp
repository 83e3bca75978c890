// Where the result screen's parts go for the screen's size: its re-arranging
// routines (the bottom buttons, the info panel).
#include "core/ResultControl.h"

#include "core/AnimationCommandsInfobar.h"
#include "core/BreedControl.h"
#include "engine/scene/GameObject.h"
#include "framework/DebugCanvasLines.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/ScrollRegion.h"

namespace zorbel {
namespace {

using Lines = DebugCanvasLines;
using Utils = ScreenResolutionUtils;

void ReArrangeCreateMoreButtons(Lines& lines) {
    if (engine::GameObject* buttons = Lines::Bound<ResultControl>("ResultControl").create_more_bottom_buttons.get()) {
        Utils::is_tablet() ? Lines::SideColumn(*buttons, -1114)
                           : lines.PhoneReset(*buttons, &Lines::CenterBetweenBottomAndMiddle);
    }
}

// Places the panel, then fits its background, scroll bar and skippers to one height h. The side
// column is used on a tablet in two states only; in any other state a tablet gets the phone
// placement.
void ReArrangeInfoBar(Lines& lines) {
    ResultControl& result = Lines::Bound<ResultControl>("ResultControl");
    engine::GameObject* bar = result.infobar.get();
    if (!bar) return;
    // With the top at 80 and the middle at 50 this gives (30 - 24.5) * 24.8 + 550 = 686.4. The
    // tablet side column replaces it with a fixed height.
    float h = (lines.screenPercentageTop - lines.screenPercentageMiddle - 24.5f) * 24.8f + 550;
    if (Utils::is_tablet() && IsOneOf(Lines::Bound<BreedControl>("BreedControl").breeder_state, {breeder_state_t::saved_animals_view_, breeder_state_t::show_results})) {
        Lines::SideColumn(*bar, Utils::GetInfoBarY());
        h = 512.8f;
    } else {
        lines.PhoneReset(*bar, &Lines::CenterBetweenMiddleAndTop);
    }
    // Stored ahead of the early return below, so the new limit is known even when a running
    // animation keeps the background from being resized here.
    result.infobar_bg_max_height_ = h;
    // The panel's own height animation owns the background's height while it runs.
    const auto* infobar = AnimationCommandsInfobar::Instance.get();
    if (infobar && infobar->animating_info_bar_height) return;
    Lines::SetHeight(result.infobar_bg.get(), h);
    if (ScrollRegion* list = bar->GetComponentInChildren<ScrollRegion>(true)) {
        list->ChangeScrollBarHeight(h - 95);
        if (list->skippers_parent) {
            // A linear fit of the scale to the bar's height: for h = 512.8 the bar is 417.8 high
            // and the y scale comes to about 0.719.
            list->skippers_parent->transform().SetLocalScale(
                {1, (h - 95) * 0.0017469879518072291f - 0.010722891566265158f, 1});
        }
    }
}

}  // namespace
}  // namespace zorbel

ZORBEL_RE_ARRANGER("ReArrangeCreateMoreButtons", &zorbel::ReArrangeCreateMoreButtons);
ZORBEL_RE_ARRANGER("ReArrangeInfoBar", &zorbel::ReArrangeInfoBar);
