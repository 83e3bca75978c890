// The saved creatures' grid as the saved view, the arena's fighter pick and
// the trade's offer show it: the ordered list of ids, the cache of loaded
// creatures, and the lazy loader that reads one record every 0.15 s for the
// cells that wait for their picture.
#include "core/SavedGridControl.h"

#include "core/BreedButton.h"
#include "core/BreedControl.h"
#include "core/MenuNavigation.h"
#include "core/ResultControl.h"
#include "core/SavedCreatureFiles.h"
#include "core/SavedCreaturePicks.h"
#include "core/SavedList.h"
#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"
#include "engine/ui/RichText.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"


namespace zorbel {

// ---------------------------------------------------------------- the list

void SavedGridControl::LoadListOfSavedCreatures(load_saved_context context) {
    // The list is built from the folder's ids and the quick facts already in memory, so a new
    // order or search reads no record. The pictures follow later through LoadSavedButtonGraphics.
    BreedControl& breed = *BreedControl::Instance;
    auto files = ListSavedCreatureIds(saved_creatures.saved_animals_folder());
    if (!files) LogError("ERROR: cannot list the saved creatures: " + files.error().message);
    // A listing that failed goes on as an empty one after the log entry, so the old ids are
    // replaced and the none-saved text is shown.
    const std::vector<int32_t> ids = files ? std::move(*files) : std::vector<int32_t>{};
    // With no order stored, the latest save comes first, which is also what BuildSavedCreatureList
    // does for a word it does not know.
    const std::string sort_by = engine::World::Current().prefs().GetString("sort_by", "newest");
    breed.saved_animal_ids = BuildSavedCreatureList(ids, saved_creatures.loaded_quick_facts_, sort_by, search_phrase);
    if (!breed.saved_animal_ids.empty()) {
        // The window may still be open from an earlier search without a match and would otherwise
        // stay beside the filled grid.
        if (auto* windows = WindowControl::Instance.get()) windows->DestroyWindow(MenuNavigation::none_saved_window);
        return;
    }
    if (MenuNavigation* menu = Menu()) {
        // Only the initial load reads an empty list as "nothing saved"; in every other context it
        // is taken as a search that matched nothing.
        menu->ShowNoneSavedText(context == load_saved_context::initial_load
                                    ? MenuNavigation::none_saved_text::none_saved
                                    : MenuNavigation::none_saved_text::no_search_results);
    }
}

// ---------------------------------------------------------------- the cache

bool SavedGridControl::SavedAnimalInCache(const std::string& animal) const { return cached_saved_animals_.Contains(animal); }

// A null result has two meanings: the creature is not cached, or it is cached without a picture.
// SavedAnimalInCache tells them apart. The caller shares ownership, so a picture it holds outlives
// its cache entry.
std::shared_ptr<const engine::Sprite> SavedGridControl::GetSavedAnimalSprite(const std::string& animal) const {
    const AnimalImageStatsPair* saved = cached_saved_animals_.Find(animal);
    return saved ? saved->image_sprite : nullptr;
}

const CreatureStats& SavedGridControl::GetSavedAnimalStats(const std::string& animal) const {
    // A miss returns this one empty object, so the reference is valid either way. For a hit it
    // refers to the cache entry itself and must not be kept across a call that adds or removes
    // entries.
    static const CreatureStats kNone;
    const AnimalImageStatsPair* saved = cached_saved_animals_.Find(animal);
    return saved ? saved->stats : kNone;
}

void SavedGridControl::AddSavedAnimalToCache(const std::string& animal_name, AnimalImageStatsPair saved) {
    BreedControl& breed = *BreedControl::Instance;
    // Only a saved grid evicts, and never what is on show or picked.
    const bool grid = ShowsSavedCreatures(breed.breeder_state);
    // The callback answers whether a key may be dropped to make room. The last clicked creature is
    // spared even when no cell has it any more, because ShowSavedCreature finds its picture and
    // stats only in the cache.
    cached_saved_animals_.Add(animal_name, std::move(saved), [this, &breed, grid](const std::string& key) {
        return grid && key != breed.prev_clicked_breeder_animal && !AnyButtonCurrentlyUsing(key) &&
               !IsPickedSavedCreature(breed.breeder_state, key);
    });
}

bool SavedGridControl::AnyButtonCurrentlyUsing(const std::string& animal_name) const {
    BreedControl& breed = *BreedControl::Instance;
    // A creature counts as in use while some breed button can be found for its id, the same lookup
    // the loader uses to find the cell to fill.
    return breed.FindBreedButton(animal_name) != nullptr;
}

void SavedGridControl::RemoveSavedAnimal(const std::string& animal) {
    // An id that is not cached is no error; it leaves before the log line, so the log holds real
    // removals only.
    if (!cached_saved_animals_.Remove(animal)) return;
    engine::Debug::Log("cached_saved_animals_.RemoveAt()");
}

void SavedGridControl::RemoveAllSavedAnimals() { cached_saved_animals_.RemoveAll(); }

void SavedGridControl::BumpSavedAnimalToFrontOfList(const std::string& animal) { cached_saved_animals_.Bump(animal); }

void SavedGridControl::ClearSavedAnimals() {
    BreedControl& breed = *BreedControl::Instance;
    // The ids, the cache and the queue are emptied together. A queue left behind would have the
    // loader read records for cells of the old list and fill the cache again.
    breed.saved_animal_ids.clear();
    RemoveAllSavedAnimals();
    saved_animals_to_load.clear();
}

// ---------------------------------------------------------------- lazy loading

engine::Routine SavedGridControl::LoadSavedButtonGraphics() {
    BreedControl& breed = *BreedControl::Instance;
    // The routine runs without end and handles at most one record per interval, which spreads the
    // cost of reading and decoding over many frames. Away from the saved creatures' screens the
    // queue is kept, and loading resumes when one of them is back.
    while (true) {
        co_await engine::Wait(saved_load_interval);
        if (!ShowsSavedCreatures(breed.breeder_state) || saved_animals_to_load.empty()) continue;
        // A copy is needed, as the erase on the next line destroys the queue's own string. Taking
        // the id out before the load also means that a record which cannot be read is not tried
        // again on each round.
        const std::string id = saved_animals_to_load.front();
        saved_animals_to_load.erase(saved_animals_to_load.begin());
        AddSavedAnimalToCache(id, LoadSavedAnimal(id));
        // The pair was moved into the cache, so it is looked up there again for use below.
        const AnimalImageStatsPair* saved = cached_saved_animals_.Find(id);
        if (!saved) continue;
        // The cell may have gone to another creature while the id waited in the queue. The record
        // then just stays cached for the next time it is needed.
        if (BreedButton* cell = breed.FindBreedButton(id)) {
            // A record that cannot be read shows the empty picture, not a spinner for ever.
            const auto picture = saved->image_sprite ? std::shared_ptr<const engine::Sprite>(saved->image_sprite)
                                                     : breed.spr_no_animal_set;
            // -1 stands for a star count or level that is missing or not a number: "7" gives 7, an
            // empty text gives -1.
            cell->SetGraphicOnLoaded(picture, engine::ParseInt32(saved->stats.Get("Stars")).value_or(-1),
                                     engine::ParseInt32(saved->stats.Get("level")).value_or(-1),
                                     saved->stats.Get("Shiny"));
        }
        // A creature clicked before its record was read could not be shown, since
        // ShowSavedCreature returns at once for an uncached id. It is shown here instead, as soon
        // as it is loaded.
        if (id == breed.prev_clicked_breeder_animal) ShowSavedCreature(id, 0);
    }
}

void SavedGridControl::ShowSavedCreature(const std::string& id, float sfx_delay) {
    BreedControl& breed = *BreedControl::Instance;
    const AnimalImageStatsPair* saved = cached_saved_animals_.Find(id);
    if (!saved) return;
    // The picture area reads the colours of the creature on show.
    ResultControl::Instance->result_data = saved->stats;
    breed.ShowCreatureImageOrVideo(id, saved->image_sprite, ResultControl::Instance->result_data.Get("Shiny"));
    const bool saved_view = breed.breeder_state == breeder_state_t::saved_animals_view_;
    const engine::Color colour =
        breed.GetHeaderCol(saved_view ? header_text_col_t::white_header_text : header_text_col_t::dark_header_text);
    // FullPicksHeader gives a text only when it has something to say for this screen and id;
    // otherwise the creature's own name and animals are shown.
    if (const auto full = FullPicksHeader(breed.breeder_state, id)) {
        // The picks are full: the header says what to do rather than who this is.
        breed.SetOverheadText(*full, colour);
        // Emptied, or the two animals of the creature shown before would stay under the new
        // header.
        breed.SetOverheadSubtext("", colour);
    } else {
        // Names come from the content host and from trade peers: shown as typed, never as markup.
        breed.SetOverheadText(engine::EscapeRichText(engine::ToUpper(ResultControl::Instance->result_data.Get("Name"))), colour);
        // The animals' names are translated, unlike the creature's own name, and the joined line
        // is escaped last so that the translations are covered too.
        breed.SetOverheadSubtext(engine::EscapeRichText(TranslatedAnimal(ResultControl::Instance->result_data.Get("animal_a")) + " + " +
                                                  TranslatedAnimal(ResultControl::Instance->result_data.Get("animal_b"))),
                           colour);
    }
    // Full opacity undoes the 0.4 that ResetSavedScreen sets: the button looks active only once a
    // creature is on show.
    if (saved_view) {
        if (MenuNavigation* menu = Menu()) menu->SetOpacityOnViewDetailsButton(1);
    }
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxShowAnimal(sfx_delay);
}

// ---------------------------------------------------------------- the saved view's look

void SavedGridControl::DrawSavedCreaturesHeader() {
    BreedControl& breed = *BreedControl::Instance;
    const engine::Color colour = breed.GetHeaderCol(ScreenResolutionUtils::is_tablet() ? header_text_col_t::white_header_text
                                                                                 : header_text_col_t::dark_header_text);
    breed.SetOverheadText(Translated("SAVED CREATURES"), colour);
    breed.SetOverheadSubtext("", colour);
}

// Puts the saved view back to the state with no creature selected: plain header, dimmed details
// button, restored picture area and the base gradient. It leaves the list and the cache alone.
void SavedGridControl::ResetSavedScreen() {
    BreedControl& breed = *BreedControl::Instance;
    DrawSavedCreaturesHeader();
    MenuNavigation* menu = Menu();
    if (menu) menu->SetOpacityOnViewDetailsButton(0.4f);
    if (engine::Animation* transitions = breed.switch_breed_states_animation.get()) {
        // Whatever transition is still running is stopped first, so that it does not compete with
        // the restore.
        transitions->Stop();
        transitions->Play(ScreenResolutionUtils::is_tablet() ? "Animal Graphics - Restore None Selected (tablet)"
                                                             : "Animal Graphics - Restore None Selected");
    }
    if (auto* gradients = GradientController::Instance.get()) {
        gradients->SetTargetGradient(ColorSchemeControl::Current().base_gradient_backup, 0.1f, true);
    }
    breed.white_hidden = false;
    if (menu) {
        menu->RecolorSortAndSearchButtons();
        menu->RecolorViewDetailsButton();
    }
}

namespace {

// A new order or search rebuilds the grid of whichever screen shows the saved creatures.
void RebuildAfterSort() {
    SavedGridControl* saved_grid = SavedGridControl::Instance.get();
    BreedControl* breed = BreedControl::Instance.get();
    if (!saved_grid || !breed) return;
    // The selection goes first, because the selected creature may move to another cell or drop out
    // of the new list altogether.
    breed->DeselectCurrButton();
    if (breed->breeder_state == breeder_state_t::saved_animals_view_) saved_grid->ResetSavedScreen();
    // The arena's pick redraws its own slots and buttons around the new order.
    breed->saved_animal_ids.clear();
    // Passing on_sort makes an empty result read as a search without a match. The new ids have to
    // be in place before the buttons are reset and animated below.
    saved_grid->LoadListOfSavedCreatures(SavedGridControl::load_saved_context::on_sort);
    breed->ResetBreedButtons();
    breed->BlobbleAllButtons();
}

}  // namespace

}  // namespace zorbel

ZORBEL_FOLLOWS_SORT_ORDER(saved_grid, &zorbel::RebuildAfterSort);
