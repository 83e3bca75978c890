/*
 * Turns pointer input into the anchored y of `scroll_parent_`. Each frame HandlePointer drags the
 * list or its thumb and, on release, decides between a click and a flick; each fixed step
 * HandleFixedStep samples the finger's speed while it is held and otherwise lets the list coast.
 * Whatever moves the offset must also keep the thumb and the recycled cells in step, through
 * UpdateNibPosition and JumpNibs. Initialize has to run before scrolling, since it sets the
 * distance between two recycling passes.
 */
#include "framework/ScrollRegion.h"

#include "framework/NibGeneric.h"
#include "framework/PopupController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace zorbel {

ENGINE_REGISTER_COMPONENT(ScrollRegion);

void ScrollRegion::Reflect(engine::TypeBuilder<ScrollRegion>& type) {
    type.Field("scroll_parent_", &ScrollRegion::scroll_parent_)
        .Field("uses_skippers", &ScrollRegion::uses_skippers)
        .Field("nib", &ScrollRegion::nib)
        .Field("nib_bg_strip", &ScrollRegion::nib_bg_strip)
        .Field("skippers_parent", &ScrollRegion::skippers_parent)
        .Field("dynamic_nibs", &ScrollRegion::dynamic_nibs)
        .Field("n_dynamic_rows_upwards", &ScrollRegion::n_dynamic_rows_upwards)
        .Field("n_dynamic_rows_downwards", &ScrollRegion::n_dynamic_rows_downwards)
        .Field("n_dynamic_nibs_per_row", &ScrollRegion::n_dynamic_nibs_per_row)
        .Field("dynamic_nib_spacing", &ScrollRegion::dynamic_nib_spacing)
        .Field("dynamic_nib_template", &ScrollRegion::dynamic_nib_template)
        .Field("dynamic_nibs_origin_x", &ScrollRegion::dynamic_nibs_origin_x)
        .Field("dynamic_nibs_origin_y", &ScrollRegion::dynamic_nibs_origin_y)
        .Field("max_scroll", &ScrollRegion::max_scroll)
        .Method("PressNibSkip", &ScrollRegion::PressNibSkip)
        .Method("DisableScroll", &ScrollRegion::DisableScroll);
}

void ScrollRegion::set_scroll_enabled(bool enabled) {
    // HandlePointer clears this at the next release, and that release counts as neither click nor
    // flick.
    if (enabled && last_pointer_.held) must_release_before_scroll = true;
    scroll_enabled_cache = enabled;
}

float ScrollRegion::ScrollOffset() const {
    return scroll_parent_ ? scroll_parent_->anchoredPosition().y : 0.0f;
}

void ScrollRegion::SetScrollOffset(float offset) {
    // Not clamped here: a caller that may pass the ends follows up with ClampScroller.
    if (scroll_parent_) scroll_parent_->SetAnchoredPosition({0, offset});
}

void ScrollRegion::Initialize() {
    ClearVelocitySamples();
    SetScrollOffset(0);
    if (uses_skippers) UpdateNibPosition();
    // A quarter of a row, 62.5 for a spacing of 250. Until it is set, the slightest movement makes
    // JumpNibs visit all cells.
    jump_threshold = dynamic_nib_spacing * 0.25f;
}

void ScrollRegion::CreateDynamicNibs() {
    if (!dynamic_nib_template || !scroll_parent_) return;
    const float offset = ScrollOffset();
    // The first bound is included, the second is not. With 4 cells per row, row 2 column 1 gets
    // index 9; a negative first bound gives rows above the origin with negative indices.
    for (int32_t i = n_dynamic_rows_upwards; i < n_dynamic_rows_downwards; ++i) {
        for (int32_t j = 0; j < n_dynamic_nibs_per_row; ++j) {
            engine::GameObject& cell = engine::Instantiate(*dynamic_nib_template, &scroll_parent_->gameObject());
            const float y = -dynamic_nib_spacing * static_cast<float>(i) + dynamic_nibs_origin_y;
            cell.transform().SetLocalPosition({dynamic_nib_spacing * static_cast<float>(j) + dynamic_nibs_origin_x, y, 0});
            cell.transform().SetLocalRotation({1, 0, 0, 0});
            cell.transform().SetLocalScale({1, 1, 1});
            if (NibGeneric* nib_cell = cell.GetComponent<NibGeneric>()) {
                nib_cell->region = engine::Ref<ScrollRegion>(this);
                nib_cell->index = j + i * n_dynamic_nibs_per_row;
                nib_cell->row = i;
                // Raised last, once region, index and row describe the cell's new place.
                nib_cell->RaiseIndexChanged();
            }
            instantiated_dynamic_nibs.emplace_back(&cell);
            // Only the first set of cells defines the band, and it outlives DestroyDynamicNibs.
            // Adding the offset makes it independent of scrolling: rows 0 to 5 at spacing 250,
            // with no origin or offset, span -1250 to 0.
            if (!dynamic_nibs_minmax_set) {
                const bool first = instantiated_dynamic_nibs.size() == 1;
                dynamic_nibs_min_y = first ? offset + y : std::min(dynamic_nibs_min_y, offset + y);
                dynamic_nibs_max_y = first ? offset + y : std::max(dynamic_nibs_max_y, offset + y);
            }
        }
    }
    if (!instantiated_dynamic_nibs.empty()) dynamic_nibs_minmax_set = true;
}

void ScrollRegion::DestroyDynamicNibs() {
    for (const auto& cell : instantiated_dynamic_nibs) engine::Destroy(cell);
    instantiated_dynamic_nibs.clear();
}

void ScrollRegion::SetMaxScrollSimple(int32_t n_rows) {
    // Eight rows at spacing 250 allow offsets up to 2000; a negative row count gives 0.
    max_scroll = std::max(0.0f, dynamic_nib_spacing * static_cast<float>(n_rows));
}

float ScrollRegion::StripHeight() const {
    return nib_bg_strip ? nib_bg_strip->rect().height : 0.0f;
}

void ScrollRegion::ChangeScrollBarHeight(float new_height) {
    if (nib_bg_strip) nib_bg_strip->SetSizeDelta({nib_bg_strip->sizeDelta().x, new_height});
    UpdateNibPosition();
}

void ScrollRegion::UpdateNibPosition() {
    if (!nib) return;
    // The thumb runs from half the strip's height above its centre to half below. On a strip of
    // 800 at a quarter of the scroll range it sits at 400 - 200 = 200. A list that cannot scroll
    // keeps it at the top and avoids dividing by zero.
    const float f = max_scroll == 0 ? 0.0f : std::clamp(ScrollOffset() / max_scroll, 0.0f, 1.0f);
    const float h = StripHeight();
    nib->SetLocalPosition({0, h * 0.5f - f * h, 0});
}

void ScrollRegion::ClampScroller() {
    const float offset = ScrollOffset();
    if (offset >= 0 && offset <= max_scroll) return;
    SetScrollOffset(offset < 0 ? 0.0f : max_scroll);
    // Otherwise the remaining speed would push against the end at every step.
    StopScrollVelocity();
}

void ScrollRegion::StopScrollVelocity() {
    ClearVelocitySamples();
    scroll_velocity = 0;
}

void ScrollRegion::PressNibSkip(float percentage) {
    // Until the release, HandlePointer takes the held pointer as dragging the thumb instead of the
    // list.
    pressed_nib_skip = true;
    if (!scroll_enabled_cache) return;
    const float target = std::clamp(percentage * 0.01f, 0.0f, 1.0f) * max_scroll;
    if (dynamic_nibs) {
        // Jump by jump, so that the cells relocate on the way as they would when dragged.
        for (const float step : {8 * dynamic_nib_spacing, 0.25f * dynamic_nib_spacing}) {
            const float direction = target >= ScrollOffset() ? 1.0f : -1.0f;
            // Stopping within 1.1 steps means no step overshoots, so the direction chosen above
            // stays right, but the list ends near the target, not on it: from 0 to 5000 at spacing
            // 250, two jumps of 2000 and fifteen of 62.5 reach 4937.5. The cap ends the loop when
            // the offset cannot move, as without a `scroll_parent_`.
            for (int jumps = 0; jumps < 99 && std::abs(target - ScrollOffset()) > 1.1f * step; ++jumps) {
                SetScrollOffset(ScrollOffset() + direction * step);
                JumpNibs();
            }
        }
    } else {
        SetScrollOffset(target);
    }
    UpdateNibPosition();
}

void ScrollRegion::JumpNibs() {
    const float position = ScrollOffset();
    if (std::abs(position - last_jump_pos) <= jump_threshold) return;
    // A growing offset carries cells upwards, so only the top end can have cells to recycle; a
    // shrinking one concerns the bottom.
    const bool moved_up = position > last_jump_pos;
    for (const auto& cell : instantiated_dynamic_nibs) {
        if (!cell) continue;
        NibGeneric* nib_cell = cell->GetComponent<NibGeneric>();
        if (!nib_cell) continue;
        if (moved_up) {
            nib_cell->JumpIfNecessaryTop();
        } else {
            nib_cell->JumpIfNecessaryBottom();
        }
    }
    last_jump_pos = position;
}

void ScrollRegion::Awake() {
    // A source put in before Awake is kept.
    if (!pointer_source) pointer_source = [this] { return ReadWorldPointer(); };
}

ScrollRegion::Pointer ScrollRegion::ReadWorldPointer() const {
    const engine::Input& input = engine::UiSystem::Current().input();
    Pointer pointer{input.GetMouseButtonDown(), input.GetMouseButton(), input.GetMouseButtonUp(), last_pointer_.position};
    // Where a finger is matters only while one presses, drags or lifts: a
    // settled list does not follow an idle pointer.
    if (!pointer.down && !pointer.held && !pointer.up) return pointer;
    // In the units of the rectangle the list moves in, whatever the screen's resolution.
    const engine::Transform* area = scroll_parent_ ? scroll_parent_->parent() : nullptr;
    // Measured in the parent, because the list's own rectangle moves while scrolling and a still
    // finger would seem to move with it. If there is no such rectangle or the conversion fails,
    // the last known position stands.
    const auto* rect = dynamic_cast<const engine::RectTransform*>(area);
    if (!rect) return pointer;
    if (auto local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, input.mousePosition(),
                                                                                     engine::CanvasCameraOf(*rect))) {
        pointer.position = {local->x, local->y, 0};
    }
    return pointer;
}

bool ScrollRegion::InputBlocked() const {
    const PopupController* popups = PopupController::Instance.get();
    return popups && popups->curr_popup != PopupController::popup::none;
}

void ScrollRegion::HandlePointer(const Pointer& pointer) {
    // Recorded even when input is ignored, since set_scroll_enabled must know whether a finger is
    // down.
    last_pointer_ = pointer;
    if (must_release_before_scroll) {
        if (pointer.up) must_release_before_scroll = false;
    } else if (scroll_enabled_cache && !InputBlocked()) {
        if (pointer.down) {
            prev_mouse_position = drag_start = pointer.position;
            just_registered_click = false;
            mouse_down = true;
        }
        // A hold whose press was not accepted here, because scrolling was off or a popup was open,
        // does not drag.
        if (pointer.held && mouse_down) {
            const float dy = pointer.position.y - prev_mouse_position.y;
            if (!pressed_nib_skip) {
                SetScrollOffset(ScrollOffset() + dy);
                ClampScroller();
                if (uses_skippers) UpdateNibPosition();
            } else if (uses_skippers) {
                DragThumb(dy);
            }
            if (dynamic_nibs) JumpNibs();
            prev_mouse_position = pointer.position;
        }
        if (pointer.up) {
            pressed_nib_skip = false;
            // Straight-line distance from press to release, so a drag of 60 moves the list and
            // still counts as a click. The click flag stays up until the next accepted press and
            // keeps HandleFixedStep from moving the list.
            if (glm::length(pointer.position - drag_start) <= max_clickdrag) {
                just_registered_click = true;
                StopScrollVelocity();
            } else {
                // The samples must be used before they are cleared; clearing keeps them out of the
                // next flick.
                BoostVelocity();
                ClearVelocitySamples();
            }
            mouse_down = false;
        }
    }
    // Followed even while input is blocked, so a drag that resumes does not jump by the distance
    // missed.
    prev_mouse_position = pointer.position;
}

void ScrollRegion::DragThumb(float dy) {
    if (!nib) return;
    const float h = StripHeight();
    const glm::vec3 at = nib->localPosition();
    const float thumb_y = at.y + dy;
    // The inverse of UpdateNibPosition: on a strip of 800 a thumb at 200 gives (200 - 400) / -800
    // = 0.25, which is offset 500 of 2000. The clamp keeps the thumb on the strip.
    const float f = h == 0 ? 0.0f : std::clamp((thumb_y - h / 2) / (-h / 2 - h / 2), 0.0f, 1.0f);
    nib->SetLocalPosition({0, (0.5f - f) * h, 0});
    SetScrollOffset(f * max_scroll);
    StopScrollVelocity();
}

void ScrollRegion::HandleFixedStep(const Pointer& pointer) {
    if (!scroll_enabled_cache) return;
    if (pointer.held) {
        // While held, only the speed is sampled; HandlePointer does the moving.
        TrackVelocity(pointer.position);
        return;
    }
    if (just_registered_click) return;
    // Speed is in units per fixed step and shrinks by 7% each time: starting at 20, the list
    // coasts about 284 units before it falls under this limit.
    if (std::abs(scroll_velocity) > 0.1f) SetScrollOffset(ScrollOffset() + scroll_velocity);
    ClampScroller();
    if (std::abs(scroll_velocity) > 0.5f) {
        if (uses_skippers) UpdateNibPosition();
        if (dynamic_nibs) JumpNibs();
    }
    scroll_velocity *= velocity_decay;
}

void ScrollRegion::TrackVelocity(const glm::vec3& pointer) {
    // Shifts from the back so that no sample is overwritten before it is copied; the newest ends
    // up at index 0.
    for (size_t i = velocity_entries.size() - 1; i > 0; --i) velocity_entries[i] = velocity_entries[i - 1];
    velocity_entries[0] = pointer.y - prev_measured_scroll_position.y;
    prev_measured_scroll_position = pointer;
}

// The sign held by more samples wins and only its samples are averaged, so one stray sample cannot
// spoil a flick: 12, 9 and -3 give 10.5, and a list already coasting at 4 goes on at 14.5. Samples
// of 5, 6 and 4 average under `min_boost` and stop the list.
void ScrollRegion::BoostVelocity() {
    int n_positive = 0, n_negative = 0;
    float sum_positive = 0, sum_negative = 0;
    for (const float sample : velocity_entries) {
        if (sample > 0) {
            ++n_positive;
            sum_positive += sample;
        } else if (sample < 0) {
            ++n_negative;
            sum_negative += sample;
        }
    }
    if (n_positive == 0 && n_negative == 0) {
        scroll_velocity = 0;
        return;
    }
    if (n_positive == n_negative) return;  // only with a zero sample among the three: keep coasting
    const bool positive = n_positive > n_negative;
    const float mean = positive ? sum_positive / static_cast<float>(n_positive) : sum_negative / static_cast<float>(n_negative);
    if (std::abs(mean) < min_boost) {
        scroll_velocity = 0;
        return;
    }
    // A flick in the direction the list still coasts adds to its speed.
    const bool same_direction = positive ? scroll_velocity > 0 : scroll_velocity < 0;
    scroll_velocity = same_direction ? mean + scroll_velocity : mean;
}

void ScrollRegion::Update() {
    if (pointer_source) HandlePointer(pointer_source());
}

void ScrollRegion::FixedUpdate() {
    // Uses only `held` and the position; presses and releases are left to Update, so several fixed
    // steps in one frame cannot count them twice.
    if (pointer_source) HandleFixedStep(pointer_source());
}

}  // namespace zorbel
