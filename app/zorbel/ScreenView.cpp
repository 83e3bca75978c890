#include "app/zorbel/ScreenView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <sstream>

namespace zorbel::terminal {
namespace {

float Height(const engine::ScreenItem& item) { return item.bounds.max.y - item.bounds.min.y; }

bool SameRow(const engine::ScreenItem& a, const engine::ScreenItem& b) {
    const float smaller = std::min(Height(a), Height(b));
    if (smaller <= 0) return std::abs(a.bounds.max.y - b.bounds.max.y) <= 1;
    const float overlap = std::min(a.bounds.max.y, b.bounds.max.y) - std::max(a.bounds.min.y, b.bounds.min.y);
    return overlap >= 0.5f * smaller;
}

std::string MarkText(const std::vector<std::string>& marks) {
    std::string text;
    for (const std::string& mark : marks) text += (text.empty() ? " (" : ", ") + mark;
    return text.empty() ? text : text + ")";
}

struct Printer {
    const MarkFunction& marks;
    ScreenView view;
    std::ostringstream out;

    void Print(const engine::ScreenItem& item, const char* indent) {
        if (item.kind == engine::ScreenItem::Kind::Text) {
            std::istringstream lines(item.text);
            for (std::string line; std::getline(lines, line);) out << indent << line << '\n';
            return;
        }
        view.buttons.push_back({item.object, item.text});
        const bool field = item.kind == engine::ScreenItem::Kind::InputField;
        out << indent << '[' << view.buttons.size() << "] " << (field ? "<" : "") << item.text << (field ? ">" : "")
            << MarkText(marks ? marks(item) : std::vector<std::string>{}) << '\n';
    }
};

// A button whose pictures and texts are all switched off (an empty cell of a
// grid) shows nothing, though the screen reader lists it by its object's name.
bool DrawsNothing(const engine::ScreenItem& item) {
    const engine::GameObject* object = item.object.get();
    return item.kind == engine::ScreenItem::Kind::Button && object &&
           object->GetComponentsInChildren<engine::Graphic>().empty();
}

}  // namespace

void SortIntoRows(std::vector<engine::ScreenItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const engine::ScreenItem& a, const engine::ScreenItem& b) {
        return a.bounds.max.y > b.bounds.max.y;
    });
    // Each row starts at its highest item and takes every later one level with it.
    for (auto row = items.begin(); row != items.end();) {
        auto end = std::next(row);
        while (end != items.end() && SameRow(*row, *end)) ++end;
        std::stable_sort(row, end, [](const engine::ScreenItem& a, const engine::ScreenItem& b) {
            return a.bounds.min.x < b.bounds.min.x;
        });
        row = end;
    }
}

int TopLayer(const std::vector<engine::ScreenItem>& items) {
    int top = 0;
    for (const engine::ScreenItem& item : items) top = std::max(top, item.layer);
    return top;
}

ScreenView MakeView(std::vector<engine::ScreenItem> items, const MarkFunction& marks) {
    std::erase_if(items, DrawsNothing);
    SortIntoRows(items);
    const int top = TopLayer(items);
    const bool covered = std::any_of(items.begin(), items.end(), [top](const auto& item) { return item.layer < top; });
    Printer printer{marks};
    if (covered) {
        printer.out << "/-- popup ----------------\n";
        for (const auto& item : items) {
            if (item.layer == top) printer.Print(item, "| ");
        }
        printer.out << "\\-------------------------\n";
    }
    for (const auto& item : items) {
        if (!covered || item.layer < top) printer.Print(item, "");
    }
    printer.view.text = printer.out.str();
    return std::move(printer.view);
}

}  // namespace zorbel::terminal
