/*
 * Draws one recycled cell of the combining grid and handles a tap on it. The cell's index picks an
 * entry from BreedControl's lists, a saved creature's id or a catalogue animal's name, and
 * animal_name holds it for the other methods. A redraw shows a spinner until SetGraphicOnLoaded
 * brings the picture, except for a saved creature already in the cache, which is drawn at once.
 * BreedControl keeps the selection both as a name and as a cell, so the highlight can follow the
 * name when cells are reused.
 */
#include "core/BreedButton.h"

#include "content/ContentControl.h"
#include "content/VideoDriverNew.h"
#include "core/Blobblable.h"
#include "core/BreedControl.h"
#include "core/LiveAnimal.h"
#include "core/RewardTokens.h"
#include "core/Roster.h"
#include "core/SavedCreatureFiles.h"
#include "core/SavedCreaturePicks.h"
#include "core/SavedGridControl.h"
#include "engine/animation/Animation.h"
#include "engine/core/World.h"
#include "engine/graphics/Material.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"
#include "engine/ui/RichText.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/NibGeneric.h"
#include "framework/ScrollRegion.h"
#include "framework/ShinyLook.h"
#include "framework/TranslationControl.h"

#include <algorithm>

namespace zorbel {

ENGINE_REGISTER_COMPONENT(BreedButton);

// NibGeneric holds the names of its handlers as text, so the method strings here must match the
// ones stored in the cell. The GridCell contract at the end checks them.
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
        .Field("sort_stars_col_saved", &BreedButton::sort_stars_col_saved)
        .Field("sort_stars_col_fighers", &BreedButton::sort_stars_col_fighers)
        .Method("OnClickSucceed", &BreedButton::OnClickSucceed)
        .Method("OnButtonIndexChanged", &BreedButton::OnButtonIndexChanged)
        .Method("Redraw", &BreedButton::Redraw);
}

namespace {

// An unbound reference is skipped. The component's whole object is switched, so its children go
// with it.
template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

// The cell's own copy of the shiny kind's material; none for a plain creature.
std::shared_ptr<engine::Material> ShinyMaterial(const std::string& shiny_str) {
    const auto shiny = ShinyToMaterial(shiny_str, false);
    return shiny ? std::make_shared<engine::Material>(*shiny) : nullptr;
}

}  // namespace

// A cell without a NibGeneric answers -1, which Redraw treats like any negative index and draws as
// blank.
int32_t BreedButton::ListIndex() const {
    const auto* nib = GetComponent<NibGeneric>();
    return nib ? nib->index : -1;
}

void BreedButton::OnButtonIndexChanged() {
    if (BreedControl* breed = BreedControl::Instance.get()) {
        // The cell is about to stand for another entry, so the selection lets go of it before the
        // redraw. The selected name stays, and RedrawNormally sets the pointer again on whichever
        // cell shows that name.
        if (breed->prev_clicked_breeder_button.get() == &gameObject()) breed->prev_clicked_breeder_button = nullptr;
    }
    Redraw();
}

// Each path either blanks the cell or sets animal_name before calling RedrawNormally, which
// depends on it. An index past the end blanks the cell: with 40 entries, index 39 is drawn and
// index 40 is not.
void BreedButton::Redraw() {
    BreedControl* breed = BreedControl::Instance.get();
    const int32_t index = ListIndex();
    if (!breed || index < 0) return RedrawAsInvisible();
    const auto at = static_cast<size_t>(index);
    if (ShowsSavedCreatures(breed->breeder_state)) {
        if (at >= breed->saved_animal_ids.size()) return RedrawAsInvisible();
        animal_name = breed->saved_animal_ids[at];
        // The roster flag has no effect for a saved creature, as RedrawNormally branches off
        // before it works out the lock.
        return RedrawNormally(false);
    }
    if (at >= breed->all_live_animals.size()) return RedrawAsInvisible();
    animal_name = breed->all_live_animals[at].animal_name;
    // An animal that may not be picked keeps its index, so its cell goes blank and the later
    // entries do not move up.
    if (!MayPick(breed->breeder_state, animal_name, breed->man_woman_roster, breed->dad_animal_selected)) {
        return RedrawAsInvisible();
    }
    const auto& roster = breed->roster_animals;
    // An animal off the roster is still drawn; membership only decides whether it may appear
    // locked.
    RedrawNormally(std::find(roster.begin(), roster.end(), animal_name) != roster.end());
}

void BreedButton::RedrawAsInvisible() {
    // The empty name also makes the blank cell deaf to taps, because OnClickSucceed returns on it.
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

// Callers turn on exactly one of picture and spinner. Setting all three together keeps a leftover
// spinner from staying beside a loaded picture.
void BreedButton::ShowOnly(bool background, bool picture, bool spinner_shown) {
    SetActive(background_image, background);
    SetActive(animal_image, picture);
    SetActive(spinner, spinner_shown);
}

// Either condition opens an animal: an unlocked special is open even when the roster lacks it,
// while an ordinary animal off the roster is locked.
bool BreedButton::IsLocked(bool is_roster_animal) const {
    return !is_roster_animal && !IsSpecialUnlocked(animal_name);
}

void BreedButton::RedrawNormally(bool is_roster_animal) {
    BreedControl* breed = BreedControl::Instance.get();
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (!breed || !saved_grid) return;
    const ColorSchemeTemplate* scheme = &ColorSchemeControl::Current();
    // Picked and selected are separate marks. Picked changes the background sprite, selected
    // changes the scale, and either one gives the selected tint.
    const bool picked = IsPickedSavedCreature(breed->breeder_state, animal_name);
    if (background_image) background_image->sprite = picked ? breed->breed_button_bg_fighter_selected : breed->breed_button_bg_white;
    const bool selected = animal_name == breed->prev_clicked_breeder_animal;
    const float scale = selected ? kScaleSelected : kScaleDeselected;
    transform().SetLocalScale({scale, scale, scale});
    if (background_image && scheme) {
        background_image->color = selected || picked ? scheme->button_selected : scheme->button_deselected;
    }
    // Moves the pointer to the cell that shows the selected name now, which may not be the cell
    // that was tapped.
    if (selected) breed->prev_clicked_breeder_button = &gameObject();

    // A recycled cell may still carry the last entry's badges, so they go off before the paths
    // split. The saved-creature path turns on again what it needs.
    SetActive(stars, false);
    SetActive(level_number, false);
    SetActive(selected_check, false);
    if (ShowsSavedCreatures(breed->breeder_state)) return RedrawSavedCreature(*saved_grid, picked);
    ShowOnly(true, false, true);
    ReleaseGraphic();
    if (label) {
        label->SetText(engine::EscapeRichText(engine::ToUpper(TranslatedAnimal(animal_name))));
        label->gameObject().SetActive(true);
    }
    // Asked for after the spinner is shown and the old picture released, so that a graphic
    // delivered even within this call would not be wiped by those steps.
    breed->LoadMiniButtonGraphic(animal_name);
    const bool locked = IsLocked(is_roster_animal);
    SetActive(reward_icon, IsSpecialUnlocked(animal_name));
    SetActive(locked_, locked);
    // Written in both cases, because the cell may have been dimmed for a locked entry before.
    if (transparency_on_locked) transparency_on_locked->alpha = locked ? kLockedAlpha : 1.0f;
}

// Expects BreedControl's instance to exist, which RedrawNormally has checked. The lock, reward
// icon and dimming belong to catalogue animals and are reset in case the cell last showed one.
void BreedButton::RedrawSavedCreature(SavedGridControl& saved_grid, bool picked) {
    const BreedControl& breed = *BreedControl::Instance;
    SetActive(locked_, false);
    SetActive(reward_icon, false);
    if (transparency_on_locked) transparency_on_locked->alpha = 1;
    SetActive(selected_check, picked);
    LabelSavedCreature(saved_grid);
    const AnimalImageStatsPair* saved = saved_grid.cached_saved_animals_.Find(animal_name);
    if (!saved) {
        // Drawing never reads a record: the lazy loader brings the picture.
        ShowOnly(true, false, true);
        ReleaseGraphic();
        auto& queue = saved_grid.saved_animals_to_load;
        // The same creature can be redrawn many times while it waits; the search keeps its id in
        // the queue once.
        if (std::find(queue.begin(), queue.end(), animal_name) == queue.end()) queue.push_back(animal_name);
        return;
    }
    ShowOnly(true, true, false);
    if (animal_image) {
        // A cached creature may have no picture, and then the cell shows spr_no_animal_set instead
        // of staying empty.
        animal_image->sprite = saved->image_sprite ? std::shared_ptr<const engine::Sprite>(saved->image_sprite)
                                                   : breed.spr_no_animal_set;
        animal_image->material = ShinyMaterial(saved->stats.Get("Shiny"));
    }
    // Stats are kept as text. A value that does not parse leaves its badge hidden, as
    // RedrawNormally left it.
    if (auto stars_count = engine::ParseInt32(saved->stats.Get("Stars"))) RedrawStars(*stars_count);
    if (auto level = engine::ParseInt32(saved->stats.Get("level"))) RedrawLevel(*level);
    saved_grid.BumpSavedAnimalToFrontOfList(animal_name);
}

void BreedButton::LabelSavedCreature(const SavedGridControl& saved_grid) {
    if (!label) return;
    // The index knows the name and stars before the record is read; a record
    // without an entry is named once it is loaded.
    std::string name;
    std::string stars_text;
    const auto id = ParseSavedId(animal_name);
    // The index is looked up by number, so the id is parsed first. When it does not parse or has
    // no entry, the cached record is tried.
    if (const animal_quick_facts* facts = id ? saved_grid.saved_creatures.loaded_quick_facts_.Find(*id) : nullptr) {
        name = facts->animal_Name;
        stars_text = std::to_string(facts->stars);
    } else if (const AnimalImageStatsPair* saved = saved_grid.cached_saved_animals_.Find(animal_name)) {
        name = saved->stats.Get("Name");
        stars_text = saved->stats.Get("Stars");
    }
    // With no name from either source, the id 17 is labelled #17.
    if (name.empty()) name = "#" + animal_name;
    // Escaped last, so that characters in a name that would read as markup show as written. A
    // creature named Rex with 3 stars reads REX 3 and a star sign; without a star count the name
    // stands alone.
    label->SetText(engine::EscapeRichText(engine::ToUpper(name) + (stars_text.empty() ? "" : " " + stars_text + "\u2605")));
    label->gameObject().SetActive(true);
}

bool BreedButton::ShowsUnreadableRecord() const {
    const SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    const BreedControl* breed = BreedControl::Instance.get();
    // The state is tested before the cache because animal_name is a saved id only in the
    // saved-creature states; in the pick grids it names a catalogue animal.
    return breed && saved_grid && ShowsSavedCreatures(breed->breeder_state) && saved_grid->cached_saved_animals_.HoldsUnreadable(animal_name);
}

bool BreedButton::ShowsChosen() const {
    const BreedControl* breed = BreedControl::Instance.get();
    // Compared by name, which holds after the cells are recycled. The empty test keeps a blank
    // cell from counting as chosen while nothing is selected.
    return breed && !animal_name.empty() && animal_name == breed->prev_clicked_breeder_animal;
}

// Reads the check mark as last drawn, so the answer is as old as the last redraw and is false
// while the cell or a parent is inactive.
bool BreedButton::ShowsPicked() const { return selected_check && selected_check->activeInHierarchy(); }

// The badge shows only while the grid is sorted by stars; with no stored sort order it stays
// hidden.
void BreedButton::RedrawStars(int32_t n_stars) {
    const std::string sort_by = engine::World::Current().prefs().GetString("sort_by", "");
    const bool shown = sort_by == "most_stars" || sort_by == "least_stars";
    SetActive(stars, shown);
    if (!shown || !stars) return;
    engine::GameObject* text_object = stars->Find("star_text");
    auto* text = text_object ? text_object->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    text->SetText(std::to_string(n_stars));
    const BreedControl* breed = BreedControl::Instance.get();
    if (!breed) return;
    // The fighter pick has its own colour, and the saved view and the trade share another. In
    // other states the text keeps the colour it has.
    if (breed->breeder_state == breeder_state_t::saved_animals_pick_fighters) text->color = sort_stars_col_fighers;
    if (breed->breeder_state == breeder_state_t::saved_animals_view_ || breed->breeder_state == breeder_state_t::trade_animals) {
        text->color = sort_stars_col_saved;
    }
}

void BreedButton::RedrawLevel(int32_t level) {
    const std::string sort_by = engine::World::Current().prefs().GetString("sort_by", "");
    const BreedControl* breed = BreedControl::Instance.get();
    const bool fighter_pick = breed && breed->breeder_state == breeder_state_t::saved_animals_pick_fighters;
    // Without a sort order, level 1 is left out except on the fighter pick, so level 7 shows in
    // the saved view and level 1 does not. With a sort order, only the two level sorts show the
    // badge, whatever the level: sorting by most_stars hides level 7 too.
    const bool shown = sort_by.empty() ? (level != 1 || fighter_pick)
                                       : (sort_by == "highest_level" || sort_by == "lowest_level");
    SetActive(level_number, shown);
    if (!shown || !level_number) return;
    if (engine::GameObject* text_object = level_number->Find("Text")) {
        if (auto* text = text_object->GetComponent<engine::Text>()) text->SetText("Lvl " + std::to_string(level));
    }
}

// No name comes with the graphic, so the caller must choose a cell that still shows the matching
// entry. A star count or level of -1 means there is none and hides the badge; other values still
// go through the sort-order rules and may stay hidden.
void BreedButton::SetGraphicOnLoaded(std::shared_ptr<const engine::Sprite> image_graphic, int32_t n_stars,
                                     int32_t level, const std::string& shiny_str) {
    ShowOnly(true, true, false);
    if (animal_image) {
        animal_image->sprite = std::move(image_graphic);
        animal_image->material = ShinyMaterial(shiny_str);
    }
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
    const BreedControl* breed = BreedControl::Instance.get();
    const SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    // A record without an index entry could only be labelled by its id until now, so the label is
    // written again once the record may be cached.
    if (breed && saved_grid && ShowsSavedCreatures(breed->breeder_state)) LabelSavedCreature(*saved_grid);
}

void BreedButton::OnClickSucceed() {
    if (const auto* blob = GetComponent<Blobblable>(); blob && blob->is_popping) return;
    BreedControl* breed = BreedControl::Instance.get();
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    if (!breed || !saved_grid || animal_name.empty()) return;
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxClickAnimal();
    // Takes no argument and so works from BreedControl's stored selection; it has to run before
    // the assignments below replace that with this cell.
    breed->DeselectCurrButton();
    if (auto* animation = GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play(click_clip);
    }
    // Sibling order is not list order: ListIndex reads the index from NibGeneric, so the move does
    // not change which entry the cell shows.
    gameObject().SetAsLastSibling();
    breed->prev_clicked_breeder_button = &gameObject();
    breed->prev_clicked_breeder_animal = animal_name;
    if (background_image) background_image->color = ColorSchemeControl::Current().button_selected;
    // The selection is stored by now, which matters when the creature or its picture is still to
    // be loaded.
    if (ShowsSavedCreatures(breed->breeder_state)) return ClickSavedCreature(*saved_grid);
    ClickRosterAnimal();
}

void BreedButton::ClickSavedCreature(SavedGridControl& saved_grid) {
    BreedControl& breed = *BreedControl::Instance;
    if (breed.breeder_state == breeder_state_t::saved_animals_view_) {
        if (auto* videos = VideoDriverNew::Instance.get()) videos->StopSavedAnimalVideo(false);
    }
    if (!saved_grid.SavedAnimalInCache(animal_name)) {
        // The lazy loader shows whichever creature is selected when it arrives.
        if (breed.main_graphic_greyed_out) return;
        // The flag marks that a wait is already under way. A tap on a second uncached creature
        // returns just above without touching the spinner again, and its name has already replaced
        // the first one as the selection.
        breed.main_graphic_greyed_out = true;
        if (breed.breeder_state == breeder_state_t::saved_animals_view_) SetActive(breed.loading_saved_spinner, true);
        return;
    }
    saved_grid.ShowSavedCreature(animal_name, 0.1f);
}

// Both parent picks share this path and differ only in the picture and the spinner they use.
// OnClickSucceed has checked that BreedControl exists.
void BreedButton::ClickRosterAnimal() {
    BreedControl* breed = BreedControl::Instance.get();
    const bool dad = breed->breeder_state == breeder_state_t::pick_a_dad;
    const bool mom = breed->breeder_state == breeder_state_t::pick_a_mom;
    if (dad || mom) {
        auto& picture = dad ? breed->dad_animal_ : breed->mom_animal;
        // The picture of the earlier choice is dimmed to a third on each tap, while the spinner is
        // turned on only if the main graphic was not greyed out yet.
        if (picture) picture->color = {1, 1, 1, 0.333f};
        breed->StopPickVideo(breed->breeder_state);
        if (!breed->main_graphic_greyed_out) {
            breed->main_graphic_greyed_out = true;
            SetActive(dad ? breed->loading_dad_spinner : breed->loading_mom_spinner, true);
        }
    }
    ContentControl* content = ContentControl::Instance.get();
    // When a download is needed, the tap ends with the request and the animal is not shown from
    // here. Without a ContentControl it is shown directly.
    if (content && content->ShouldDownloadCreatureGraphic(animal_name)) {
        content->TryDownloadCreatureGraphic(animal_name);
        return;
    }
    breed->ShowPickedAnimal(animal_name, 0.1f);
}

// The cell the grid copies for every place in it, and what a cell finds in itself.
ZORBEL_ASSET_CONTRACT(GridCell) {
    // Reads BreedControl's instance directly, so this contract needs the combining screen to
    // exist.
    const ScrollRegion* grid = BreedControl::Instance->breed_scroll_region.get();
    if (!grid) return;  // the combining screen's list reports the missing grid
    contract.Reference("ScrollRegion.scroll_parent_", grid->scroll_parent_);
    contract.Reference("ScrollRegion.dynamic_nib_template", grid->dynamic_nib_template);
    engine::GameObject* cell = grid->dynamic_nib_template.get();
    const auto* nib = cell ? cell->GetComponent<NibGeneric>() : nullptr;
    const auto* button = cell ? cell->GetComponent<BreedButton>() : nullptr;
    // The required messages are read from the cell's own nib, so the check follows the handler
    // names stored there.
    contract.Object("the grid cell", cell,
                    {.components = {"NibGeneric", "BreedButton", "Blobblable", "CanvasGroup"},
                     .clips = {BreedButton::click_clip, Blobblable::pop_clip},
                     .messages = {nib ? nib->on_index_changed_method : "", nib ? nib->on_click_succeed_method : ""}});
    // Without a BreedButton there are no fields to look at, and the component list above already
    // requires one.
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
    // RedrawLevel looks for a child named Text with a Text component and writes the level into it,
    // so both are required here.
    contract.Object("BreedButton.level_number", button->level_number.get(), {.children = {{"Text", "Text"}}});
    contract.Object("BreedButton.locked_", button->locked_.get(), {.components = {"Image"}});
}

}  // namespace zorbel
