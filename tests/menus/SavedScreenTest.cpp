// The saved creatures screen over a store written by the store itself: the
// grid's order and search, cells filled by the lazy loader, the details view,
// deleting by id (also when a step fails or a record is unreadable), and the
// ways back to the menu.
#include "core/BreedButton.h"
#include "core/BreedControl.h"
#include "core/ResultControl.h"
#include "core/SavedCreatureFiles.h"
#include "core/SavedGridControl.h"
#include "engine/io/Files.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "framework/NibGeneric.h"
#include "tests/core/SavedCreatureFixtures.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/FingerTap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zorbel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using fixtures::SavedCreatureSpec;
using testing::MenuGame;

class SavedScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.started); }

    // Saved through the store's own writer, as the Save button does.
    void Save(int32_t id, const SavedCreatureSpec& spec) {
        ASSERT_TRUE(saved_grid().saved_creatures.SaveCreature(fixtures::SmallPicture(), fixtures::SavedCreatureStats(spec), id).ok());
    }

    // Three creatures: their names, stars, levels and save dates differ.
    void SaveThree() {
        Save(0, {.name = "Blorp", .stars = 5, .level = 1, .animal_a = "cat", .animal_b = "dog",
                 .date_saved = "3/14/2024 9:00:00 AM"});
        Save(1, {.name = "Fizzle", .stars = 9, .level = 4, .animal_a = "robot", .animal_b = "bobcat",
                 .date_saved = "3/15/2024 9:00:00 AM"});
        Save(2, {.name = "Mocat", .stars = 2, .level = 2, .animal_a = "human man", .animal_b = "panda",
                 .date_saved = "3/13/2024 9:00:00 AM"});
    }

    void OpenSaved() {
        game.SettleMenu();
        menu().PressViewSavedCreatures();
        // The hand-over, then the lazy loader's 0.15 s per visible creature.
        world().StepSeconds(2);
    }

    BreedButton* Cell(const std::string& id) { return breed().FindBreedButton(id); }

    void Tap(const std::string& id) {
        BreedButton* cell = Cell(id);
        ASSERT_NE(cell, nullptr) << "no cell shows " << id;
        cell->OnClickSucceed();
        world().Step(2);
    }

    engine::InputField* SearchField() {
        engine::GameObject* bar = game.Window(MenuController::sort_by_window);
        engine::GameObject* field = bar ? bar->Find("Search") : nullptr;
        return field ? field->GetComponent<engine::InputField>() : nullptr;
    }

    // Typed and left, as the soft keyboard's "done" does.
    void Search(const std::string& phrase) {
        engine::InputField* field = SearchField();
        ASSERT_NE(field, nullptr);
        field->SetText("");
        field->Type(phrase);
        field->DeactivateInputField();
        world().StepSeconds(1);
    }

    std::string NoneSavedText() {
        engine::GameObject* window = game.Window(MenuController::none_saved_window);
        engine::GameObject* text = window ? window->Find("BG/Text") : nullptr;
        return text ? text->GetComponent<engine::Text>()->text() : "";
    }

    float DetailsAlpha() {
        engine::GameObject* window = game.Window(MenuController::view_details_window);
        engine::GameObject* details = window ? window->Find("Details") : nullptr;
        return details ? details->GetComponent<engine::CanvasGroup>()->alpha.value() : -1;
    }

    bool RecordExists(int32_t id) { return engine::FileExists(saved_grid().saved_creatures.RecordPath(id)); }

    MainController& hub() { return game.hub(); }
    ResultControl& result() { return *ResultControl::Instance; }
    BreedControl& breed() { return game.breed(); }
    SavedGridControl& saved_grid() { return game.saved_grid(); }
    MenuController& menu() { return game.menu(); }
    engine::World& world() { return game.world(); }

    MenuGame game;
};

TEST_F(SavedScreenTest, EachSortAndSearchOrdersTheGridAndTheCellsFollow) {
    SaveThree();
    OpenSaved();
    ASSERT_EQ(breed().breeder_state, breeder_state_t::saved_animals_view_);
    // Absent "sort_by": newest saved first.
    EXPECT_THAT(breed().saved_animal_ids, ElementsAre("1", "0", "2"));

    struct Case {
        std::string sort_by;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"oldest", {"2", "0", "1"}},        {"most_stars", {"1", "0", "2"}}, {"least_stars", {"2", "0", "1"}},
        {"highest_level", {"1", "2", "0"}}, {"lowest_level", {"0", "2", "1"}}, {"no such order", {"1", "0", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort_by);
        game.popups().PressSortBy(c.sort_by);
        world().StepSeconds(1);
        EXPECT_EQ(game.game.prefs().GetString("sort_by", "?"), c.sort_by);
        EXPECT_THAT(breed().saved_animal_ids, ElementsAreArray(c.order));
        // Cell i shows entry i.
        EXPECT_EQ(Cell(c.order[0])->GetComponent<NibGeneric>()->index, 0);
    }

    // Trimmed, case ignored, over both parents and the name.
    Search("  CAT ");
    EXPECT_EQ(saved_grid().search_phrase, "  CAT ");
    EXPECT_THAT(breed().saved_animal_ids, ElementsAre("1", "0", "2"));
    Search("bob");
    EXPECT_THAT(breed().saved_animal_ids, ElementsAre("1"));
    EXPECT_EQ(Cell("0"), nullptr);
    Search("unicorn");
    EXPECT_TRUE(breed().saved_animal_ids.empty());
    EXPECT_EQ(NoneSavedText(), "Nothing matches your search...");
    Search("");
    EXPECT_EQ(breed().saved_animal_ids.size(), 3u);
    EXPECT_FALSE(game.WindowUp(MenuController::none_saved_window));
}

TEST_F(SavedScreenTest, TheSortPopupMarksTheStoredOrderAndBadgesFollowIt) {
    SaveThree();
    game.game.prefs().SetString("sort_by", "most_stars");
    OpenSaved();
    // The star badge repeats the stars the cell's label already says: a cell reads once.
    EXPECT_THAT(game.game.Screen(), HasSubstr("] FIZZLE 9\u2605\n"));
    menu().PressSort();
    ASSERT_EQ(game.popups().curr_popup, PopupController::popup::sort_by);
    engine::GameObject* popup = game.Window("Popup - Sort By");
    ASSERT_NE(popup, nullptr);
    // The chosen option is drawn last, above the others.
    EXPECT_EQ(popup->children().back()->name(), "Highest Stars");
    EXPECT_EQ(popup->Find("Highest Level/text")->GetComponent<engine::Text>()->text(), "HIGHEST LEVEL");
    world().Step();
    ASSERT_TRUE(engine::testing::TapButton(world(), "HIGHEST LEVEL"));
    world().StepSeconds(1);
    EXPECT_EQ(game.popups().curr_popup, PopupController::popup::none);

    BreedButton* fizzle = Cell("1");
    ASSERT_NE(fizzle, nullptr);
    EXPECT_FALSE(fizzle->stars->activeSelf());
    ASSERT_TRUE(fizzle->level_number->activeSelf());
    EXPECT_EQ(fizzle->level_number->Find("Text")->GetComponent<engine::Text>()->text(), "Lvl 4");
    // The terminal taps a creature by its name and stars.
    EXPECT_THAT(fizzle->label->text(), HasSubstr("FIZZLE 9"));

    // The search field takes typing again once the popup is gone.
    Search("bob");
    EXPECT_THAT(breed().saved_animal_ids, ElementsAre("1"));
}

TEST_F(SavedScreenTest, ATapShowsTheCreatureAndViewDetailsOpensItsPanel) {
    SaveThree();
    OpenSaved();
    EXPECT_FLOAT_EQ(DetailsAlpha(), 0.4f);
    // Nothing selected: View Details does nothing.
    menu().PressViewSavedAnimalStats();
    EXPECT_FALSE(game.WindowUp(MenuController::delete_etc_window));

    Tap("1");
    EXPECT_EQ(breed().prev_clicked_breeder_animal, "1");
    EXPECT_EQ(game.Header(), "FIZZLE");
    EXPECT_EQ(breed().animal_name2->text(), "robot + bobcat");
    EXPECT_FLOAT_EQ(DetailsAlpha(), 1);
    EXPECT_EQ(result().result_data.Get("Name"), "Fizzle");

    world().StepSeconds(0.5);
    ASSERT_TRUE(engine::testing::TapButton(world(), "VIEW DETAILS >"));
    world().Step(2);
    EXPECT_TRUE(game.WindowUp(MenuController::delete_etc_window));
    EXPECT_FALSE(game.WindowUp(MenuController::sort_by_window));
    EXPECT_FALSE(game.Shown(breed().breed_buttons_parent));
    EXPECT_TRUE(game.Shown(result().infobar));

    // Back from the details: the grid, the bar with the phrase, the same creature on show.
    menu().PressBackOutOfSavedInfobar();
    world().Step(2);
    EXPECT_FALSE(game.WindowUp(MenuController::delete_etc_window));
    EXPECT_TRUE(game.WindowUp(MenuController::sort_by_window));
    EXPECT_TRUE(game.Shown(breed().breed_buttons_parent));
    EXPECT_FALSE(game.Shown(result().infobar));
    EXPECT_EQ(breed().prev_clicked_breeder_animal, "1");
}

// Names come from the record on disk (a download or a trade peer made them):
// the grid, the header and the details show them as they are written.
TEST_F(SavedScreenTest, NamesInTheRecordShowAsWrittenInTheGridAndTheDetails) {
    const std::string evil = "<color=red>evil</color>";
    Save(0, {.name = evil, .level = 2, .animal_a = evil});
    OpenSaved();
    const std::string cell = "Lvl 2 <COLOR=RED>EVIL</COLOR> 5\u2605";
    ASSERT_TRUE(game.game.TapOnScreen(cell)) << game.game.Screen();
    std::string screen = game.game.Screen();
    EXPECT_THAT(screen, HasSubstr("<COLOR=RED>EVIL</COLOR>\n" + evil + " + dog\n"));
    ASSERT_TRUE(game.game.TapOnScreen("VIEW DETAILS >")) << screen;
    world().StepSeconds(1);
    screen = game.game.Screen();
    EXPECT_THAT(screen, HasSubstr("\n" + evil + " likes naps.\n"));
    EXPECT_THAT(screen, HasSubstr("<COLOR=RED>EVIL</COLOR>\n" + evil + " + dog\n"));
}

TEST_F(SavedScreenTest, ACreatureTappedBeforeItsPictureArrivesIsShownWhenItLoads) {
    SaveThree();
    game.SettleMenu();
    menu().PressViewSavedCreatures();
    world().StepSeconds(1.15f);
    // The grid is up and every cell waits for its picture.
    ASSERT_EQ(breed().breeder_state, breeder_state_t::saved_animals_view_);
    ASSERT_FALSE(saved_grid().SavedAnimalInCache("2"));
    Tap("2");
    EXPECT_TRUE(breed().main_graphic_greyed_out);
    EXPECT_NE(game.Header(), "MOCAT");
    world().StepSeconds(1);
    EXPECT_FALSE(breed().main_graphic_greyed_out);
    EXPECT_EQ(game.Header(), "MOCAT");
    EXPECT_TRUE(Cell("2")->animal_image->gameObject().activeSelf());
    EXPECT_FALSE(Cell("2")->spinner->activeSelf());
}

TEST_F(SavedScreenTest, DeleteByIdRemovesThatCreatureAndLeavesTheSelectionAlone) {
    SaveThree();
    OpenSaved();
    Tap("0");
    menu().DeleteSavedAnimal("1");
    EXPECT_FALSE(RecordExists(1));
    EXPECT_FALSE(saved_grid().saved_creatures.loaded_quick_facts_.Contains(1));
    EXPECT_FALSE(saved_grid().SavedAnimalInCache("1"));
    EXPECT_THAT(breed().saved_animal_ids, ElementsAre("0", "2"));
    EXPECT_EQ(breed().prev_clicked_breeder_animal, "0");
    EXPECT_TRUE(RecordExists(0));

    // The index on disk agrees: a fresh read has the two left.
    saved_grid().LoadAllQuickFacts();
    EXPECT_EQ(saved_grid().saved_creatures.loaded_quick_facts_.size(), 2u);
}

TEST_F(SavedScreenTest, TheDetailsDeleteAsksThenEmptiesTheGrid) {
    Save(4, {.name = "Blorp"});
    OpenSaved();
    Tap("4");
    menu().PressViewSavedAnimalStats();
    menu().PressDeleteSavedAnimal();
    ASSERT_EQ(game.popups().curr_popup, PopupController::popup::yes_no);
    EXPECT_EQ(game.PopupBody(), "Are you sure you want to delete \"Blorp\"?");
    world().Step(2);  // the popup takes its body's height
    ASSERT_TRUE(engine::testing::TapButton(world(), "YES"));
    world().StepSeconds(1);
    EXPECT_FALSE(RecordExists(4));
    EXPECT_TRUE(breed().saved_animal_ids.empty());
    EXPECT_EQ(breed().prev_clicked_breeder_animal, "");
    EXPECT_EQ(NoneSavedText(), "You have not saved any creatures yet...");
    EXPECT_EQ(game.Header(), "SAVED CREATURES");
    EXPECT_FALSE(game.WindowUp(MenuController::delete_etc_window));
}

TEST_F(SavedScreenTest, AnUnreadableRecordShowsAPlaceholderAndCanBeDeleted) {
    Save(0, {.name = "Blorp"});
    ASSERT_TRUE(engine::WriteFileAtomic(saved_grid().saved_creatures.RecordPath(0), "not a record").ok());
    OpenSaved();
    BreedButton* cell = Cell("0");
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->spinner->activeSelf());
    EXPECT_EQ(cell->animal_image->sprite, breed().spr_no_animal_set);
    // The index still names it.
    EXPECT_THAT(cell->label->text(), HasSubstr("BLORP"));
    Tap("0");
    EXPECT_FALSE(breed().main_graphic_greyed_out);
    menu().PressViewSavedAnimalStats();
    menu().PressDeleteSavedAnimal();
    game.popups().PressPopupYes();
    world().StepSeconds(1);
    EXPECT_FALSE(RecordExists(0));
    EXPECT_TRUE(breed().saved_animal_ids.empty());
}

TEST_F(SavedScreenTest, AFailedIndexRewriteIsToldAndTheListFollowsWhatIsOnDisk) {
    SaveThree();
    OpenSaved();
    // The index cannot be replaced while a folder stands in its place.
    const auto index = saved_grid().saved_creatures.quick_facts_file();
    ASSERT_TRUE(engine::DeleteFile(index).ok());
    std::filesystem::create_directories(index / "in the way");
    menu().DeleteSavedAnimal("1");
    world().Step(2);
    EXPECT_FALSE(RecordExists(1));
    EXPECT_EQ(game.popups().curr_popup, PopupController::popup::okay);
    EXPECT_EQ(game.PopupBody(), "The creature could not be deleted. Please try again!");
    EXPECT_THAT(breed().saved_animal_ids, ElementsAre("0", "2"));
    EXPECT_FALSE(testing::GameWorld::PendingErrorLines().empty());
}

TEST_F(SavedScreenTest, EveryWayOutLeavesNothingOfTheScreenBehind) {
    SaveThree();
    OpenSaved();
    Search("unicorn");
    ASSERT_TRUE(game.WindowUp(MenuController::none_saved_window));
    // The arena's and the trade's picks close the grid the same way.
    menu().GenericCloseSavedAnimals(false);
    EXPECT_FALSE(game.WindowUp(MenuController::none_saved_window));
    EXPECT_FALSE(game.WindowUp(MenuController::sort_by_window));
    EXPECT_EQ(saved_grid().search_phrase, "");

    menu().BackOutOfSavedScreen();
    world().StepSeconds(1);
    EXPECT_FALSE(game.WindowUp(MenuController::view_details_window));
    EXPECT_EQ(breed().breeder_state, breeder_state_t::none);
    EXPECT_TRUE(breed().saved_animal_ids.empty());
    EXPECT_EQ(saved_grid().cached_saved_animals_.size(), 0u);
    EXPECT_TRUE(menu().menu_open);
    game.SettleMenu();
    EXPECT_TRUE(menu().menu_buttons_can_be_pressed);

    // Opened again, the grid lists everything: the phrase went with the last visit.
    menu().PressViewSavedCreatures();
    world().StepSeconds(2);
    EXPECT_EQ(breed().saved_animal_ids.size(), 3u);
}

}  // namespace
}  // namespace zorbel
