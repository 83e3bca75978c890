#pragma once
// The screen as the terminal prints it, made from what the screen reader
// found: rows of items read top to bottom, each row left to right; buttons
// and fields numbered from 1 in that order, with their marks; and, when a
// popup covers the screen, the popup's items as one block above the rest.
// A button that draws nothing at all (an empty grid cell) is left out.
#include "engine/scene/Object.h"
#include "engine/ui/ScreenText.h"

#include <functional>
#include <string>
#include <vector>

namespace zorbel::terminal {

struct ViewButton {
    engine::Ref<engine::GameObject> object;
    std::string label;
};

struct ScreenView {
    std::string text;                 // as printed
    std::vector<ViewButton> buttons;  // "tap N" takes buttons[N - 1]
};

// The marks printed after a button, such as "disabled".
using MarkFunction = std::function<std::vector<std::string>(const engine::ScreenItem&)>;

ScreenView MakeView(std::vector<engine::ScreenItem> items, const MarkFunction& marks);

// Reading order. Items whose heights overlap by half the smaller one share a
// row, so a row that wobbles or jumps in keeps its order.
void SortIntoRows(std::vector<engine::ScreenItem>& items);

// The layer a finger reaches: the highest of the items' (0 for none).
int TopLayer(const std::vector<engine::ScreenItem>& items);

}  // namespace zorbel::terminal
