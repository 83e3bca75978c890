#include "app/zorbel/Marks.h"

#include "core/BreedButton.h"
#include "core/BreedControl.h"
#include "engine/scene/GameObject.h"
#include "menus/MenuController.h"

namespace zorbel::terminal {
namespace {

// The game's locks are pictures, which the screen reader does not list: each
// kind of cell that can carry one is asked here.
bool ShowsLock(const engine::GameObject& object) {
    const auto* cell = object.GetComponent<BreedButton>();
    return cell && cell->locked_ && cell->locked_->activeInHierarchy();
}

// The tapped cell and the picked ones show so by size, colour and a check.
void AddCellMarks(const engine::GameObject& object, std::vector<std::string>& marks) {
    const auto* cell = object.GetComponent<BreedButton>();
    if (cell && cell->ShowsChosen()) marks.emplace_back("chosen");
    if (cell && cell->ShowsPicked()) marks.emplace_back("picked");
}

// A saved creature whose record could not be read shows as an empty one (no
// name, no stars); the game asks its cell and the buttons of its details.
bool ShowsUnreadableRecord(const engine::GameObject& object) {
    if (const auto* cell = object.GetComponent<BreedButton>()) return cell->ShowsUnreadableRecord();
    const MenuController* menu = MenuController::Instance.get();
    return menu && menu->OpensUnreadableDetails(object);
}

}  // namespace

std::vector<std::string> MarksOf(const engine::ScreenItem& item) {
    std::vector<std::string> marks;
    if (!item.interactable) marks.emplace_back("disabled");
    const engine::GameObject* object = item.object.get();
    if (object && ShowsLock(*object)) marks.emplace_back("locked");
    if (object) AddCellMarks(*object, marks);
    if (object && ShowsUnreadableRecord(*object)) marks.emplace_back("cannot be read");
    if (item.alpha < kDimmedBelow) marks.emplace_back("dimmed");
    if (!item.mark.empty()) marks.push_back(item.mark);
    return marks;
}

MarkedState CurrentMarkedState() {
    const BreedControl* breed = BreedControl::Instance.get();
    if (!breed) return {};
    return {static_cast<int>(breed->breeder_state), breed->prev_clicked_breeder_animal};
}

}  // namespace zorbel::terminal
