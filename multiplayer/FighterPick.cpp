/*
 * Decides the pick from two inputs, the number of filled slots and where the selected creature
 * stands. The caller gets these from FilledSlots and SelectionIn, then asks for the buttons, the
 * header or the effect of a press. Nothing is stored, and -1 marks an empty slot.
 */
#include "multiplayer/FighterPick.h"

#include "core/SavedCreatureFiles.h"

#include <algorithm>

namespace zorbel {

bool AllSlotsFilled(const fighter_slots& slots) { return FilledSlots(slots) == 3; }

int32_t FilledSlots(const fighter_slots& slots) {
    return static_cast<int32_t>(std::count_if(slots.begin(), slots.end(), [](int32_t id) { return id != -1; }));
}

pick_selection SelectionIn(const fighter_slots& slots, const std::string& selected_save_id) {
    if (selected_save_id.empty()) return pick_selection::none;
    const std::optional<int32_t> id = ParseSavedId(selected_save_id);
    if (id && std::find(slots.begin(), slots.end(), *id) != slots.end()) return pick_selection::in_a_slot;
    return pick_selection::in_no_slot;
}

pick_buttons PickButtonsFor(int32_t filled, pick_selection selection) {
    // Tested before the count, so with three filled and one of them selected Remove shows instead
    // of Start, and a full pick can still be changed.
    if (selection == pick_selection::in_a_slot) return {.remove = true};
    if (filled >= 3) return {.start = true};
    // Faint exactly when PickPressFor would answer a press with nothing.
    return {.add = true, .add_alpha = selection == pick_selection::none ? 0.4f : 1.0f};
}

const char* FighterPickHeader(int32_t filled) {
    switch (filled) {
    case 0: return "PICK 3 FIGHTERS";
    case 1: return "PICK 2 MORE FIGHTERS";
    case 2: return "PICK 1 MORE FIGHTER";
    default: return "PRESS \"START\"";
    }
}

pick_press PickPressFor(int32_t filled, pick_selection selection) {
    switch (selection) {
    case pick_selection::none: return filled >= 3 ? pick_press::start : pick_press::nothing;
    case pick_selection::in_a_slot: return pick_press::remove;
    case pick_selection::in_no_slot: return filled >= 3 ? pick_press::start : pick_press::add;
    }
    return pick_press::nothing;
}

float PickSoundPitch(pick_press press, int32_t filled) {
    // Adding climbs 0.85, 0.9, 0.95; removing 1.8, 1.9, 2.0 as more slots were filled.
    if (press == pick_press::add) return 0.85f + 0.05f * static_cast<float>(std::clamp(filled, 0, 2));
    // The lower bound is 1 because a remove needs a filled slot.
    if (press == pick_press::remove) return 1.7f + 0.1f * static_cast<float>(std::clamp(filled, 1, 3));
    return 1;
}

}  // namespace zorbel
