/*
 * Keeps a recycled cell in step with its ScrollRegion. A cell that has passed the region's upper
 * or lower bound is moved by whole rows the other way, its index and row change to match, and its
 * listeners are then told. The bounds, spacing and row counts are read from the region at each use
 * and come out as 0 without one. Clicks go through AttemptClick, which drops drags before the
 * click event is raised.
 */
#include "framework/NibGeneric.h"

#include "framework/ScrollRegion.h"
#include "engine/scene/GameObject.h"

namespace zorbel {

ENGINE_REGISTER_COMPONENT(NibGeneric);

void NibGeneric::Reflect(engine::TypeBuilder<NibGeneric>& type) {
    type.Field("index", &NibGeneric::index)
        .Field("row", &NibGeneric::row)
        .Field("nib_type", &NibGeneric::nib_type)
        .Field("on_index_changed_method", &NibGeneric::on_index_changed_method)
        .Field("on_click_succeed_method", &NibGeneric::on_click_succeed_method)
        .Field("region", &NibGeneric::region)
        .Method("AttemptClick", &NibGeneric::AttemptClick);
}

ScrollRegion* NibGeneric::scroll_region() const { return region.get(); }
float NibGeneric::scroll_parent_y() const { return region ? region->ScrollOffset() : 0.0f; }
float NibGeneric::nib_max_y() const { return region ? region->dynamic_nibs_max_y : 0.0f; }
float NibGeneric::nib_min_y() const { return region ? region->dynamic_nibs_min_y : 0.0f; }
float NibGeneric::nib_spacing() const { return region ? region->dynamic_nib_spacing : 0.0f; }
int32_t NibGeneric::skip_vert() const {
    return region ? region->n_dynamic_rows_downwards - region->n_dynamic_rows_upwards : 0;
}

void NibGeneric::AttemptClick() {
    if (!region) return;
    const glm::vec3 travel = region->GetScaledMousePosition() - region->drag_start;
    if (glm::length(travel) <= ScrollRegion::max_clickdrag) RaiseClickSucceed();
}

float NibGeneric::LocalY() const { return transform().localPosition().y; }

void NibGeneric::SetLocalY(float y) {
    glm::vec3 at = transform().localPosition();
    at.y = y;
    transform().SetLocalPosition(at);
}

void NibGeneric::CancelWobble() {
    // Animal grid cells carry a wobble that must not carry over to the new place.
    if (nib_type == nib_type_t::breed_button) CallMethodOnCell("CancelBlobbleIfNecessary");
}

void NibGeneric::JumpIfNecessaryTop() {
    if (!region || !(nib_max_y() < scroll_parent_y() + LocalY())) return;
    CancelWobble();
    float y = LocalY();
    const int32_t per_row = region->n_dynamic_nibs_per_row;
    // With skip_vert() at 3 and 4 cells per row, a cell at index 2 in row 0 ends at index 14 in
    // row 3.
    for (int32_t k = 0; k < skip_vert(); ++k) {
        y -= nib_spacing();
        row += 1;
        // The row has already been advanced, so this is the extra spacing of the row being
        // entered.
        if (region->extra_row_spacing) y -= region->extra_row_spacing(row);
        index += per_row;
    }
    // Position, row and index are all final before the event is raised, since a listener may read
    // any of them.
    SetLocalY(y);
    RaiseIndexChanged();
}

void NibGeneric::JumpIfNecessaryBottom() {
    if (!region || !(nib_min_y() > scroll_parent_y() + LocalY())) return;
    CancelWobble();
    float y = LocalY();
    const int32_t per_row = region->n_dynamic_nibs_per_row;
    for (int32_t k = 0; k < skip_vert(); ++k) {
        // Mirrors the downward jump: the extra spacing of the row being left is added before the
        // row number drops, so a jump down and one back up cover the same distance.
        if (region->extra_row_spacing) y += region->extra_row_spacing(row);
        y += nib_spacing();
        row -= 1;
        index -= per_row;
    }
    SetLocalY(y);
    RaiseIndexChanged();
}

void NibGeneric::CallMethodOnCell(std::string_view method) {
    for (engine::Component* component : gameObject().components()) {
        // A method of this name that takes arguments does not match, and every component that does
        // match is called, not just the first.
        if (component->GetType().FindMethod(method, engine::ArgKind::None)) engine::CallMethod(*component, method);
    }
}

void NibGeneric::RaiseIndexChanged() {
    on_index_changed.Invoke();
    if (!on_index_changed_method.empty()) CallMethodOnCell(on_index_changed_method);
}

void NibGeneric::RaiseClickSucceed() {
    on_click_succeed.Invoke();
    if (!on_click_succeed_method.empty()) CallMethodOnCell(on_click_succeed_method);
}

}  // namespace zorbel
