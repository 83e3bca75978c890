#include "app/zorbel/Marks.h"

#include "engine/scene/GameObject.h"
#include "menus/BreedButton.h"

namespace zorbel::terminal {
namespace {

// The game's locks are pictures, which the screen reader does not list: each
// kind of cell that can carry one is asked here.
bool ShowsLock(const engine::GameObject& object) {
    const auto* cell = object.GetComponent<BreedButton>();
    return cell && cell->locked_ && cell->locked_->activeInHierarchy();
}

}  // namespace

std::vector<std::string> MarksOf(const engine::ScreenItem& item) {
    std::vector<std::string> marks;
    if (!item.interactable) marks.emplace_back("disabled");
    const engine::GameObject* object = item.object.get();
    if (object && ShowsLock(*object)) marks.emplace_back("locked");
    if (item.alpha < kDimmedBelow) marks.emplace_back("dimmed");
    return marks;
}

}  // namespace zorbel::terminal
