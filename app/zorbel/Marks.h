#pragma once
// What the terminal says about a button beyond its label: "disabled" (a tap
// does nothing), "locked" (the game shows a lock on it), "cannot be read" (a
// saved creature whose record is damaged, its cell and its details), "dimmed"
// (it shows faded, as a locked animal or an unready NEXT does), and the state
// the game says a button shows by colour alone (`ScreenReading::mark`: "chosen").
#include "engine/ui/ScreenText.h"

#include <string>
#include <vector>

namespace zorbel::terminal {

// Shown at less than this opacity, a button reads as dimmed.
inline constexpr float kDimmedBelow = 0.75f;

std::vector<std::string> MarksOf(const engine::ScreenItem& item);

// What the marks read that the screen reader does not count: the screen the
// game is on and the saved creature it has open. A screen is marked again
// when it changes.
struct MarkedState {
    int screen = -1;
    std::string opened;
    friend bool operator==(const MarkedState&, const MarkedState&) = default;
};
MarkedState CurrentMarkedState();

}  // namespace zorbel::terminal
