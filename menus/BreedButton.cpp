/*
 * Draws one recycled cell of the animal grid and handles taps on it. The cell's place in the list
 * comes from the NibGeneric beside it; each index change ends in Redraw, which picks an entry from
 * MainController's lists and shows it normally or hides its parts. A normal draw shows the spinner
 * and asks the hub for the picture, and SetGraphicOnLoaded swaps the two. Selection is kept in the
 * hub by animal name, with a pointer to the cell now showing that animal, so it survives the
 * recycling of cells.
 */
#include "menus/BreedButton.h"

#include "content/ContentControl.h"
#include "core/Blobblable.h"
#include "core/LiveAnimal.h"
#include "core/MainController.h"
#include "core/RewardTokens.h"
#include "core/Roster.h"
#include "engine/animation/Animation.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/NibGeneric.h"
#include "framework/ScrollRegion.h"
#include "framework/TranslationControl.h"

#include <algorithm>

namespace zorbel {

ENGINE_REGISTER_COMPONENT(BreedButton);

// The strings are the names these members go by outside C++, such as the messages a NibGeneric
// names for index changes and clicks. Renaming a member here must leave its string as it is, or
// whatever uses the old name no longer finds it.
void BreedButton::Reflect(engine::TypeBuilder<BreedButton>& type) {
    type.Field("background_image", &BreedButton::background_image)
        .Field("animal_image", &BreedButton::animal_image)
        .Field("spinner", &BreedButton::spinner)
        .Field("locked_", &BreedButton::locked_)
        .Field("stars", &BreedButton::stars)
        .Field("level_number", &BreedButton::level_number)
        .Field("reward_icon", &BreedButton::reward_icon)
        .Field("transparency_on_locked", &BreedButton::transparency_on_locked)
        .Field("scale_deselected", &BreedButton::scale_deselected)
        .Field("scale_selected", &BreedButton::scale_selected)
        .Field("selected_check", &BreedButton::selected_check)
        .Field("animal_name", &BreedButton::animal_name)
        .Field("label", &BreedButton::label)
        .Method("OnClickSucceed", &BreedButton::OnClickSucceed)
        .Method("OnButtonIndexChanged", &BreedButton::OnButtonIndexChanged)
        .Method("Redraw", &BreedButton::Redraw);
}

namespace {

// An empty reference is skipped, so a cell that lacks one of its parts can still be redrawn.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Takes a reference to a component and switches the whole object that carries it. A
// Ref<GameObject> goes to the plain overload above, which C++ prefers over a template when both
// match exactly.
template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

}  // namespace

int32_t BreedButton::ListIndex() const {
    const auto* nib = GetComponent<NibGeneric>();
    // -1 stands for no place in the list; Redraw tests for it before turning the index into a
    // size_t, where it would become a huge number.
    return nib ? nib->index : -1;
}

void BreedButton::OnButtonIndexChanged() {
    if (MainController* hub = MainController::Instance.get()) {
        // The cell is about to show another entry, so the hub must not go on taking it for the
        // clicked one. If the new entry is the selected animal, the Redraw below sets the pointer
        // again.
        if (hub->prev_clicked_breeder_button.get() == &gameObject()) hub->prev_clicked_breeder_button = nullptr;
    }
    Redraw();
}

// Two lists can feed the cell: the saved ids or all live animals, depending on breeder_state. An
// index past the end of the chosen list hides the cell, so with 10 entries the cell at index 10 is
// blank.
void BreedButton::Redraw() {
    MainController* hub = MainController::Instance.get();
    const int32_t index = ListIndex();
    if (!hub || index < 0) return RedrawAsInvisible();
    const auto at = static_cast<size_t>(index);
    if (ShowsSavedCreatures(hub->breeder_state)) {
        if (at >= hub->saved_animal_ids.size()) return RedrawAsInvisible();
        animal_name = hub->saved_animal_ids[at];
        // The flag has no effect for saved creatures: RedrawNormally returns from its saved branch
        // before it looks at the lock.
        return RedrawNormally(false);
    }
    if (at >= hub->all_live_animals.size()) return RedrawAsInvisible();
    animal_name = hub->all_live_animals[at].animal_name;
    // A refused animal hides its cell but keeps its index, so later entries do not move up to fill
    // the place.
    if (!MayPick(hub->breeder_state, animal_name, hub->man_woman_roster, hub->dad_animal_selected)) {
        return RedrawAsInvisible();
    }
    const auto& roster = hub->roster_animals;
    RedrawNormally(std::find(roster.begin(), roster.end(), animal_name) != roster.end());
}

// Hides the parts and leaves the cell's own object active. The cleared name matters as much as the
// hiding: OnClickSucceed ignores a cell whose name is empty, so a blank place cannot be picked.
void BreedButton::RedrawAsInvisible() {
    animal_name.clear();
    ReleaseGraphic();
    SetActive(background_image, false);
    SetActive(animal_image, false);
    SetActive(spinner, false);
    SetActive(locked_, false);
    SetActive(stars, false);
    SetActive(level_number, false);
    SetActive(selected_check, false);
    SetActive(reward_icon, false);
    SetActive(label, false);
}

void BreedButton::ReleaseGraphic() {
    // A recycled cell lets go of the last entry's picture (sprite and texture)
    // before it shows the next, so scrolling a long list never piles them up.
    if (animal_image) {
        animal_image->sprite = nullptr;
        animal_image->material = nullptr;
    }
}

void BreedButton::ShowOnly(bool background, bool picture, bool spinner_shown) {
    SetActive(background_image, background);
    SetActive(animal_image, picture);
    SetActive(spinner, spinner_shown);
}

// Either way in is enough: an animal on the roster is open, and so is one unlocked specially. Only
// an animal with neither is locked.
bool BreedButton::IsLocked(bool is_roster_animal) const {
    return !is_roster_animal && !IsSpecialUnlocked(animal_name);
}

void BreedButton::RedrawNormally(bool is_roster_animal) {
    MainController* hub = MainController::Instance.get();
    if (!hub) return;
    const ColorSchemeTemplate* scheme = &ColorSchemeControl::Current();
    // Picked fighters and trade offers belong to screens still to come: nothing is picked yet.
    const bool picked = false;
    if (background_image) background_image->sprite = picked ? hub->breed_button_bg_fighter_selected : hub->breed_button_bg_white;
    // Compared by name, not by cell, so the highlight follows the animal to whichever cell shows
    // it after a scroll.
    const bool selected = animal_name == hub->prev_clicked_breeder_animal;
    const float scale = selected ? kScaleSelected : kScaleDeselected;
    transform().SetLocalScale({scale, scale, scale});
    if (background_image && scheme) {
        background_image->color = selected || picked ? scheme->button_selected : scheme->button_deselected;
    }
    // Points the hub at the cell that shows the selected animal now, since the one that was tapped
    // may hold another entry by this time.
    if (selected) hub->prev_clicked_breeder_button = &gameObject();

    SetActive(stars, false);
    SetActive(level_number, false);
    SetActive(selected_check, false);
    if (ShowsSavedCreatures(hub->breeder_state)) {
        // The saved creatures' pictures come from the store of a later screen; until then they load forever.
        ShowOnly(true, false, true);
        SetActive(locked_, false);
        SetActive(reward_icon, false);
        if (transparency_on_locked) transparency_on_locked->alpha = 1;
        return;
    }
    ShowOnly(true, false, true);
    // The old picture goes before the new one is asked for. Done after LoadMiniButtonGraphic, this
    // would wipe a picture that was delivered during the call itself.
    ReleaseGraphic();
    if (label) {
        label->SetText(engine::ToUpper(TranslatedAnimal(animal_name)));
        label->gameObject().SetActive(true);
    }
    hub->LoadMiniButtonGraphic(animal_name);
    const bool locked = IsLocked(is_roster_animal);
    // The reward icon does not depend on the roster: an animal that is both on the roster and
    // specially unlocked still shows it.
    SetActive(reward_icon, IsSpecialUnlocked(animal_name));
    SetActive(locked_, locked);
    if (transparency_on_locked) transparency_on_locked->alpha = locked ? kLockedAlpha : 1.0f;
}

void BreedButton::RedrawStars(int32_t) {
    // Star badges show only when the saved list is sorted by stars, a screen still to come.
    SetActive(stars, false);
}

// With no sort order saved, level 1 is left out as the ordinary case, except while picking
// fighters. With one saved, only the two level orders show the badge: under "highest_level" a
// level 1 reads "Lvl 1", while under another order even a level 7 stays hidden.
void BreedButton::RedrawLevel(int32_t level) {
    const std::string sort_by = engine::World::Current().prefs().GetString("sort_by", "");
    const MainController* hub = MainController::Instance.get();
    const bool fighter_pick = hub && hub->breeder_state == breeder_state_t::saved_animals_pick_fighters;
    const bool shown = sort_by.empty() ? (level != 1 || fighter_pick)
                                       : (sort_by == "highest_level" || sort_by == "lowest_level");
    SetActive(level_number, shown);
    if (!shown || !level_number) return;
    if (engine::GameObject* text_object = level_number->Find("Text")) {
        if (auto* text = text_object->GetComponent<engine::Text>()) text->SetText("Lvl " + std::to_string(level));
    }
}

void BreedButton::SetGraphicOnLoaded(std::shared_ptr<const engine::Sprite> image_graphic, int32_t n_stars,
                                     int32_t level, const std::string&) {
    ShowOnly(true, true, false);
    if (animal_image) {
        animal_image->sprite = std::move(image_graphic);
        animal_image->material = nullptr;
    }
    // -1 means there is no value to show, for the stars here and for the level below; their badges
    // are then switched off without consulting the sort order.
    if (n_stars == -1) {
        SetActive(stars, false);
    } else {
        RedrawStars(n_stars);
    }
    if (level == -1) {
        SetActive(level_number, false);
    } else {
        RedrawLevel(level);
    }
}

void BreedButton::OnClickSucceed() {
    // A cell still in its pop animation ignores the tap.
    if (const auto* blob = GetComponent<Blobblable>(); blob && blob->is_popping) return;
    MainController* hub = MainController::Instance.get();
    if (!hub || animal_name.empty()) return;
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxClickAnimal();
    // Must run while prev_clicked_breeder_button still names the earlier cell; the lines below
    // replace it with this one.
    hub->DeselectCurrButton();
    if (auto* animation = GetComponent<engine::Animation>()) {
        // Ends a clip still running from an earlier tap before click_clip starts.
        animation->Stop();
        animation->Play(click_clip);
    }
    gameObject().SetAsLastSibling();
    hub->prev_clicked_breeder_button = &gameObject();
    hub->prev_clicked_breeder_animal = animal_name;
    if (background_image) background_image->color = ColorSchemeControl::Current().button_selected;
    if (ShowsSavedCreatures(hub->breeder_state)) return;  // the saved creatures' store is a later screen's
    ClickRosterAnimal();
}

// The hub is used unchecked, because OnClickSucceed has already returned if there is none.
void BreedButton::ClickRosterAnimal() {
    MainController* hub = MainController::Instance.get();
    const bool dad = hub->breeder_state == breeder_state_t::pick_a_dad;
    const bool mom = hub->breeder_state == breeder_state_t::pick_a_mom;
    if (dad || mom) {
        auto& picture = dad ? hub->dad_animal_ : hub->mom_animal;
        // Dims the parent's current picture to a third of its opacity while the new one is on its
        // way.
        if (picture) picture->color = {1, 1, 1, 0.333f};
        hub->StopPickVideo(hub->breeder_state);
        // The flag is shared by both parents, so the spinner is switched on only by the first tap
        // that finds it clear. Nothing in this class clears it again.
        if (!hub->main_graphic_greyed_out) {
            hub->main_graphic_greyed_out = true;
            SetActive(dad ? hub->loading_dad_spinner : hub->loading_mom_spinner, true);
        }
    }
    ContentControl* content = ContentControl::Instance.get();
    // A picture that must be downloaded ends the tap here, with the dimmed picture and the spinner
    // left in place; otherwise the animal is shown straight away.
    if (content && content->ShouldDownloadCreatureGraphic(animal_name)) {
        content->TryDownloadCreatureGraphic(animal_name);
        return;
    }
    hub->ShowPickedAnimal(animal_name, 0.1f);
}

// The cell the grid copies for every place in it, and what a cell finds in itself.
ZORBEL_ASSET_CONTRACT(GridCell) {
    const ScrollRegion* grid = MainController::Instance->breed_scroll_region.get();
    if (!grid) return;  // the combining screen's list reports the missing grid
    contract.Reference("ScrollRegion.scroll_parent_", grid->scroll_parent_);
    contract.Reference("ScrollRegion.dynamic_nib_template", grid->dynamic_nib_template);
    engine::GameObject* cell = grid->dynamic_nib_template.get();
    // The message names checked below are read from the cell's own NibGeneric, so the contract
    // tests what the cell is set up to send and not a second copy of the names.
    const auto* nib = cell ? cell->GetComponent<NibGeneric>() : nullptr;
    const auto* button = cell ? cell->GetComponent<BreedButton>() : nullptr;
    contract.Object("the grid cell", cell,
                    {.components = {"NibGeneric", "BreedButton", "Blobblable", "CanvasGroup"},
                     .clips = {BreedButton::click_clip, Blobblable::pop_clip},
                     .messages = {nib ? nib->on_index_changed_method : "", nib ? nib->on_click_succeed_method : ""}});
    // Without the component there are no fields to list; its absence is already covered by the
    // component list above.
    if (!button) return;
    contract.Reference("BreedButton.background_image", button->background_image);
    contract.Reference("BreedButton.animal_image", button->animal_image);
    contract.Reference("BreedButton.spinner", button->spinner);
    contract.Reference("BreedButton.locked_", button->locked_);
    contract.Reference("BreedButton.stars", button->stars);
    contract.Reference("BreedButton.reward_icon", button->reward_icon);
    contract.Reference("BreedButton.transparency_on_locked", button->transparency_on_locked);
    contract.Reference("BreedButton.selected_check", button->selected_check);
    contract.Reference("BreedButton.label", button->label);
    contract.Object("BreedButton.level_number", button->level_number.get(), {.children = {{"Text", "Text"}}});
    contract.Object("BreedButton.locked_", button->locked_.get(), {.components = {"Image"}});
}

}  // namespace zorbel
