/*
 * Holds a table from grid state to the callbacks of the screen that picks there, and answers
 * questions about the picks by calling them afresh each time. No picks are stored here, so the
 * answers follow the screen's own state.
 */
#include "core/SavedCreaturePicks.h"

#include "core/SavedCreatureFiles.h"

#include <algorithm>
#include <map>

namespace zorbel {
namespace {

// Filled at start-up, before any World runs; only read afterwards.
std::map<breeder_state_t, SavedCreaturePicker>& Pickers() {
    // A local static is built on first use, so registrations run by other files' static
    // initialisers find it ready in whatever order they run.
    static std::map<breeder_state_t, SavedCreaturePicker> pickers;
    return pickers;
}

}  // namespace

bool RegisterSavedCreaturePicker(breeder_state_t state, SavedCreaturePicker picker) {
    return Pickers().emplace(state, picker).second;
}

const SavedCreaturePicker* SavedCreaturePickerOf(breeder_state_t state) {
    const auto found = Pickers().find(state);
    return found == Pickers().end() ? nullptr : &found->second;
}

std::array<int32_t, 3> PickedSavedCreatures(breeder_state_t state) {
    const SavedCreaturePicker* picker = SavedCreaturePickerOf(state);
    return picker && picker->picked ? picker->picked() : std::array<int32_t, 3>{-1, -1, -1};
}

bool IsPickedSavedCreature(breeder_state_t state, const std::string& id) {
    const auto parsed = ParseSavedId(id);
    const auto picked = PickedSavedCreatures(state);
    // Empty slots hold -1 and a parsed id is never negative, so the text "-1" cannot match an
    // empty slot.
    return parsed && std::find(picked.begin(), picked.end(), *parsed) != picked.end();
}

std::optional<std::string> FullPicksHeader(breeder_state_t state, const std::string& selected) {
    const SavedCreaturePicker* picker = SavedCreaturePickerOf(state);
    if (!picker || !picker->full_header || IsPickedSavedCreature(state, selected)) return std::nullopt;
    const auto picked = PickedSavedCreatures(state);
    // With picks 4, 9, -1 a slot is free and there is no header; with 4, 9, 12 and "7" selected
    // the header is shown.
    if (std::find(picked.begin(), picked.end(), -1) != picked.end()) return std::nullopt;
    return picker->full_header();
}

}  // namespace zorbel
