/*
 * Turns the items found on a screen into printed text and the lists of what can be tapped.
 * MakeView sorts the items into rows, gathers the lines that carry an order, and decides whether
 * the top layer is framed as a popup; one Printer then writes the layers. Rows must be sorted
 * first, because the gathered lines go where the first of them then lies. The Printer numbers
 * buttons as it stores them, so a printed number and its place in the list can't drift apart.
 */
#include "app/zorbel/ScreenView.h"

#include "engine/scene/GameObject.h"

#include <algorithm>
#include <sstream>

namespace zorbel::terminal {
namespace {

float Height(const engine::ScreenItem& item) { return item.bounds.max.y - item.bounds.min.y; }

bool SameRow(const engine::ScreenItem& a, const engine::ScreenItem& b) {
    const float smaller = std::min(Height(a), Height(b));
    // An item without height can't share half of it, so the tops are compared instead, within one
    // unit.
    if (smaller <= 0) return std::abs(a.bounds.max.y - b.bounds.max.y) <= 1;
    const float overlap = std::min(a.bounds.max.y, b.bounds.max.y) - std::max(a.bounds.min.y, b.bounds.min.y);
    // With heights 40 and 20, a shared 12 makes one row, as half the smaller is 10; a shared 9
    // does not.
    return overlap >= 0.5f * smaller;
}

// "disabled" and "dimmed" give " (disabled, dimmed)"; no marks give an empty text, with no
// brackets.
std::string MarkText(const std::vector<std::string>& marks) {
    std::string text;
    for (const std::string& mark : marks) text += (text.empty() ? " (" : ", ") + mark;
    return text.empty() ? text : text + ")";
}

struct Printer {
    const MarkFunction& marks;
    ScreenView view;
    std::ostringstream out;
    std::ostringstream steady;

    std::vector<std::string> Marks(const engine::ScreenItem& item) const {
        // Calling an empty std::function would throw, so without one a button simply has no marks.
        return marks ? marks(item) : std::vector<std::string>{};
    }

    void Line(const std::string& line) {
        out << line << '\n';
        steady << line << '\n';
    }

    void Print(const engine::ScreenItem& item, const char* indent, bool under_popup) {
        if (!item.printedNumbered()) {
            // A title reads as it shows; a line keeps the game's mark (a fallen
            // fighter, an achievement complete).
            std::string text = item.text;
            if (item.tappable()) view.titles.push_back({item.object, item.text});
            if (!item.mark.empty()) text += MarkText({item.mark});
            // Split so that each line of a longer text gets the indent, which carries the popup's
            // bar down its side.
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) out << indent << line << '\n';
            steady << indent << (item.clock ? "(clock)" : text) << '\n';
            return;
        }
        // Stored before the line is built, so the list's size is already this button's number,
        // from 1.
        view.buttons.push_back({item.object, item.text});
        const bool field = item.kind == engine::ScreenItem::Kind::InputField;
        std::ostringstream line;
        std::vector<std::string> marks = Marks(item);
        // Under a popup every tap is refused: a button's coming to life there is no news.
        if (under_popup) std::erase(marks, "disabled");
        line << indent << '[' << view.buttons.size() << "] " << (field ? "<" : "") << item.text << (field ? ">" : "")
             << MarkText(marks);
        Line(line.str());
    }

    // The items of one layer (or, `below`, of every layer under it): title, body, closing.
    void PrintLayer(const std::vector<engine::ScreenItem>& items, int layer, bool below, const char* indent) {
        using Role = engine::ScreenReading::Role;
        // One pass for each role leaves the items' row order untouched within it.
        for (Role role : {Role::Title, Role::Body, Role::Closing}) {
            for (const auto& item : items) {
                if ((below ? item.layer < layer : item.layer == layer) && item.role == role) Print(item, indent, below);
            }
        }
    }
};

}  // namespace

void SortIntoRows(std::vector<engine::ScreenItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const engine::ScreenItem& a, const engine::ScreenItem& b) {
        return a.bounds.max.y > b.bounds.max.y;
    });
    // Each row starts at its highest item and takes every later one level with it.
    for (auto row = items.begin(); row != items.end();) {
        // Later items are compared with the row's first, not with their neighbour. Otherwise a
        // staircase of items, each half level with the last, would become one row.
        auto end = std::next(row);
        while (end != items.end() && SameRow(*row, *end)) ++end;
        std::stable_sort(row, end, [](const engine::ScreenItem& a, const engine::ScreenItem& b) {
            return a.bounds.min.x < b.bounds.min.x;
        });
        row = end;
    }
}

// Items A, B, C, D with orders 0, 2, 0, 1 come out as A, D, B, C. When no item has an order,
// `first` is the end and nothing moves.
void KeepOrderedLinesInOrder(std::vector<engine::ScreenItem>& items) {
    const auto first = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.order != 0; });
    const auto rest = std::stable_partition(first, items.end(), [](const auto& item) { return item.order != 0; });
    std::stable_sort(first, rest, [](const auto& a, const auto& b) { return a.order < b.order; });
}

int TopLayer(const std::vector<engine::ScreenItem>& items) {
    int top = 0;
    for (const engine::ScreenItem& item : items) top = std::max(top, item.layer);
    return top;
}

ScreenView MakeView(std::vector<engine::ScreenItem> items, const MarkFunction& marks) {
    SortIntoRows(items);
    KeepOrderedLinesInOrder(items);
    const int top = TopLayer(items);
    // A popup is framed over what it covers, and so is one with a title over nothing readable.
    const bool covered = top > 0 && std::any_of(items.begin(), items.end(), [top](const auto& item) {
        return item.layer < top || (item.layer == top && item.role == engine::ScreenReading::Role::Title);
    });
    Printer printer{marks};
    if (!covered) {
        printer.PrintLayer(items, top, false, "");
    } else {
        printer.Line("/-- popup ----------------");
        printer.PrintLayer(items, top, false, "| ");
        printer.Line("\\-------------------------");
        // The same Printer goes on counting: after a popup with two buttons, the first button
        // beneath it is 3.
        printer.PrintLayer(items, top, true, "");
    }
    printer.view.text = printer.out.str();
    printer.view.steady = printer.steady.str();
    // A member isn't moved out by a plain return, so without the move the texts and lists would be
    // copied.
    return std::move(printer.view);
}

}  // namespace zorbel::terminal
