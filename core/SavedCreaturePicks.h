#pragma once
// The screens that pick saved creatures on the grid (the arena's fighters, the
// trade's offer) register from their own files (ZORBEL_PICKS_SAVED_CREATURES
// below), so the grid, its cells and the big picture mark and preview the
// picks without knowing those screens.
#include "core/BreederState.h"
#include "engine/scene/Reflection.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zorbel {

struct SavedCreaturePicker {
    // The three picked ids, -1 for an empty slot.
    std::array<int32_t, 3> (*picked)() = nullptr;
    // Once the big picture shows the selected creature in a slot.
    void (*redraw_buttons)() = nullptr;
    // The header while every slot is taken and another creature is selected;
    // null where the screen keeps the creature's name there.
    std::string (*full_header)() = nullptr;
};

// Done at start-up by ZORBEL_PICKS_SAVED_CREATURES; one per grid state, a second is refused (false).
bool RegisterSavedCreaturePicker(breeder_state_t state, SavedCreaturePicker picker);
// The grid state's picker, or null where the grid picks nothing.
const SavedCreaturePicker* SavedCreaturePickerOf(breeder_state_t state);
// The state's three picks, all -1 where the grid picks nothing.
std::array<int32_t, 3> PickedSavedCreatures(breeder_state_t state);
// Whether the saved creature `id` is one of the state's picks.
bool IsPickedSavedCreature(breeder_state_t state, const std::string& id);
// The picker's full header while every slot is taken and `selected` is not among them.
std::optional<std::string> FullPicksHeader(breeder_state_t state, const std::string& selected);

}  // namespace zorbel

// In the .cpp of the screen that picks, outside any namespace.
#define ZORBEL_PICKS_SAVED_CREATURES(State, Picked, RedrawButtons, FullHeader)                              \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_saved_picker_, __COUNTER__) =                   \
        ::zorbel::RegisterSavedCreaturePicker(                                                              \
            ::zorbel::breeder_state_t::State,                                                               \
            {.picked = Picked, .redraw_buttons = RedrawButtons, .full_header = FullHeader});                \
    }
