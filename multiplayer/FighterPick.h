#pragma once
// The fighter pick's rules, apart from its windows: which of its three buttons show,
// what its header asks for, and what a press of its buttons does. Plain
// functions, so tests read them as tables; ArenaControl applies them.
#include <array>
#include <cstdint>
#include <string>

namespace zorbel {

using fighter_slots = std::array<int32_t, 3>;

bool AllSlotsFilled(const fighter_slots& slots);
int32_t FilledSlots(const fighter_slots& slots);

// The grid's selection as the pick sees it.
enum class pick_selection { none, in_a_slot, in_no_slot };
pick_selection SelectionIn(const fighter_slots& slots, const std::string& selected_save_id);

struct pick_buttons {
    bool add = false;
    float add_alpha = 1;
    bool remove = false;
    bool start = false;
};
pick_buttons PickButtonsFor(int32_t filled, pick_selection selection);

// The English header for the number of filled slots, translated through the arena table.
const char* FighterPickHeader(int32_t filled);

enum class pick_press { nothing, add, remove, start };
pick_press PickPressFor(int32_t filled, pick_selection selection);

// The pitch of "pick_companion" for an add or a remove with `filled` slots filled before it.
float PickSoundPitch(pick_press press, int32_t filled);

}  // namespace zorbel
