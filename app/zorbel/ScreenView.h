#pragma once
// The screen as the terminal prints it, made from what the screen reader
// found: rows of items read top to bottom, each row left to right; buttons
// and fields numbered from 1 in that order, with their marks; and, when a
// popup covers the screen (or a titled one covers nothing readable), the
// popup's items as one block above the rest.
// Each layer reads its title first (unnumbered, though a label tap still
// takes a title that is a button) and its closing buttons last. Two views
// with the same `steady` text differ only in their clocks (a countdown),
// which is no change a person waits for.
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
    std::string steady;               // the same with each clock text as one placeholder line
    std::vector<ViewButton> buttons;  // "tap N" takes buttons[N - 1]
    std::vector<ViewButton> titles;   // buttons printed as titles, tapped by label alone
};

// The marks printed after a button, such as "disabled".
using MarkFunction = std::function<std::vector<std::string>(const engine::ScreenItem&)>;

ScreenView MakeView(std::vector<engine::ScreenItem> items, const MarkFunction& marks);

// Reading order. Items whose heights overlap by half the smaller one share a
// row, so a row that wobbles or jumps in keeps its order.
void SortIntoRows(std::vector<engine::ScreenItem>& items);

// Lines that carry an order (`ScreenReading::order`) read together, in that
// order, where the first of them lies (a battle's fighters, whatever the
// stage's depth sorting does to their rows).
void KeepOrderedLinesInOrder(std::vector<engine::ScreenItem>& items);

// The layer a finger reaches: the highest of the items' (0 for none).
int TopLayer(const std::vector<engine::ScreenItem>& items);

}  // namespace zorbel::terminal
