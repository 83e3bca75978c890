// The combining screen on the shipped game: entering the dad pick, picking by
// tapping grid cells, NEXT and its refusals, the cancels, and the way to the
// fuse screen.
#include "content/BaseVideoRequests.h"
#include "content/ContentControl.h"
#include "core/Blobblable.h"
#include "core/BreedButton.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/text/Text.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/UiSystem.h"
#include "framework/NibGeneric.h"
#include "framework/ScrollRegion.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "tests/support/FingerTap.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zorbel {
namespace {

using State = breeder_state_t;

class CombiningScreenTest : public ::testing::Test {
protected:
    testing::GameWorld game;

    void SetUp() override {
        // A player who answered the age gate: nothing covers the grid.
        Prefs().SetString("age_gate", "is_adult");
        Prefs().SetInt("terms_accepted", 1);
        ASSERT_TRUE(game.StartUp());
        Content().needs_to_check_version = false;
        // A roster of known animals, so that tests know what is locked.
        Prefs().SetString("prev_roster", "people.txt");
        Breed().LoadSpecificRoster("people.txt");
    }

    MainController& Hub() { return *MainController::Instance; }
    BreedControl& Breed() { return *BreedControl::Instance; }
    ContentControl& Content() { return *ContentControl::Instance; }
    engine::KeyValueStore& Prefs() { return game.prefs(); }
    PopupController::popup Popup() { return PopupController::Instance->curr_popup; }

    // Cached base videos, so that a tap shows the animal at once.
    void CacheBaseVideo(const std::string& animal) {
        const auto& folder = Content().base_videos.folder();
        ASSERT_TRUE(engine::WriteFileAtomic(*BaseVideoRequests::VideoPath(folder, animal), std::string_view("video")).ok());
        const LiveAnimal* record = Breed().GetLiveAnimalByName(animal);
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(Content().base_videos.WriteVersion(animal, record->cache_version).ok());
    }

    BreedButton* Cell(const std::string& animal) {
        for (const auto& cell : Breed().breed_scroll_region->instantiated_dynamic_nibs) {
            auto* button = cell->GetComponent<BreedButton>();
            if (button && button->animal_name == animal) return button;
        }
        return nullptr;
    }

    void Tap(const std::string& animal) {
        BreedButton* cell = Cell(animal);
        ASSERT_NE(cell, nullptr) << animal << " is not in the grid";
        // A finger's tap at the cell's centre, as the terminal front end gives it.
        const engine::RectTransform& rect = *cell->gameObject().rectTransform();
        const auto bounds = engine::RectTransformUtility::ScreenBoundsOf(rect, engine::CanvasCameraOf(rect));
        auto& input = engine::UiSystem::Current().input();
        input.InjectPointerDown((bounds.min + bounds.max) * 0.5f);
        input.InjectPointerUp((bounds.min + bounds.max) * 0.5f);
        game.world().Step(3);
    }

    void EnterDadPick() {
        // The menu's departure (its press is gated; these tests enter again and again).
        if (MenuController::Instance->menu_open) MenuController::Instance->StartHideMenuTransition();
        Breed().GoToDadScreen(1.1f);
        game.world().StepSeconds(1.2);
        ASSERT_EQ(Breed().breeder_state, State::pick_a_dad);
        game.world().StepSeconds(1);  // the jump-in
    }

    void PickDad(const std::string& animal) {
        Tap(animal);
        ASSERT_TRUE(engine::testing::TapButton(game.world(), "NEXT >"));
        ASSERT_TRUE(game.StepUntil([&] { return Breed().breeder_state == State::pick_a_mom; }));
        game.world().StepSeconds(1);
    }

    bool WindowExists(const char* name) { return WindowControl::Instance->GetWindow(name).alive(); }
    // Whether the screen, as the terminal reads it, shows a text or button with exactly this text.
    static bool OnScreen(const std::string& text) {
        if (text.empty()) return false;
        const auto items = engine::ScreenText::Read();
        return std::any_of(items.begin(), items.end(), [&](const engine::ScreenItem& item) {
            return item.text == text || item.text == engine::ToUpper(text);
        });
    }
};

TEST_F(CombiningScreenTest, FirstVisitShowsTheGridWithAHiddenNextAndNoRefreshButton) {
    EnterDadPick();
    EXPECT_FALSE(MenuController::Instance->menu_open);
    EXPECT_EQ(Breed().animal_name->text(), "PICK A DAD");
    EXPECT_TRUE(Breed().breed_buttons_parent->activeInHierarchy());
    ASSERT_TRUE(WindowExists("Breed - Next"));
    EXPECT_FALSE(WindowControl::Instance->GetWindow("Breed - Next")->activeSelf());
    EXPECT_FALSE(WindowExists("Breed - Next w back"));
    EXPECT_FALSE(WindowExists("Breed - Shuffle Button"));
    // The roster leads the grid, unlocked; the rest is locked.
    EXPECT_EQ(Breed().all_live_animals[0].animal_name, "human man");
    ASSERT_NE(Cell("cat"), nullptr);
    EXPECT_FALSE(Cell("cat")->locked_->activeSelf());
    ASSERT_NE(Cell("bear"), nullptr);
    EXPECT_TRUE(Cell("bear")->locked_->activeSelf());
    EXPECT_FLOAT_EQ(Cell("bear")->transparency_on_locked->alpha, 0.4f);
    EXPECT_EQ(Cell("human woman"), nullptr);  // a man and woman roster: she is only ever a mom
}

// The catalogue is downloaded: its names show as written on the grid's cells.
TEST_F(CombiningScreenTest, DownloadedNamesShowAsWrittenOnTheGrid) {
    Breed().all_live_animals_quick_lookup.emplace_back("<color=red>evil</color>", 1);
    Breed().roster_animals.push_back("<color=red>evil</color>");
    EnterDadPick();
    EXPECT_TRUE(OnScreen("<COLOR=RED>EVIL</COLOR>")) << game.Screen();
}

TEST_F(CombiningScreenTest, NextIsRefusedWithNothingPickedOrALockedAnimalOrWhileLoading) {
    EnterDadPick();
    Breed().PressNext();
    EXPECT_EQ(Popup(), PopupController::popup::okay);
    EXPECT_EQ(PopupController::Instance->popup_header_text->text(), "NOTICE");
    PopupController::Instance->PressPopupOkay();
    game.world().Step();

    // The first animal after the roster is locked, and in view.
    const auto& roster = Breed().roster_animals;
    const auto first_locked = std::find_if(Breed().all_live_animals.begin(), Breed().all_live_animals.end(), [&](const LiveAnimal& a) {
        return std::find(roster.begin(), roster.end(), a.animal_name) == roster.end();
    });
    ASSERT_NE(first_locked, Breed().all_live_animals.end());
    const std::string locked = first_locked->animal_name;
    CacheBaseVideo(locked);
    Tap(locked);

    EXPECT_FLOAT_EQ(WindowControl::Instance->GetWindow("Breed - Next")->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
    Breed().PressNext();
    EXPECT_NE(Popup(), PopupController::popup::none);  // the locked popup
    EXPECT_EQ(Breed().breeder_state, State::pick_a_dad);
    PopupController::Instance->HidePopupSimple();
    game.world().Step();

    Tap("cat");  // no cached video: the picture waits for its download
    EXPECT_TRUE(Breed().main_graphic_greyed_out);
    Breed().PressNext();
    game.world().StepSeconds(1);
    EXPECT_EQ(Breed().breeder_state, State::pick_a_dad);
    EXPECT_EQ(Popup(), PopupController::popup::none);
    EXPECT_TRUE(Content().base_videos.IsPending("cat"));
}

TEST_F(CombiningScreenTest, ARejectedBaseVideoLetsThePickGoOn) {
    EnterDadPick();
    Tap("cat");  // no cached video: the picture waits for its download
    ASSERT_TRUE(Content().base_videos.IsPending("cat"));
    EXPECT_TRUE(Breed().loading_dad_spinner->activeSelf());
    // The seed file does not match the video.
    Content().ReceiveBaseCreatureVideo("cat", engine::Bytes{1, 2, 3, 4});
    Content().ReceiveBaseCreatureSeed("cat", "x,0000");
    EXPECT_FALSE(Breed().main_graphic_greyed_out);
    EXPECT_FALSE(Breed().loading_dad_spinner->activeSelf());
    EXPECT_EQ(Breed().animal_name->text(), "CAT");
    EXPECT_FALSE(std::filesystem::exists(*BaseVideoRequests::VersionPath(Content().base_videos.folder(), "cat")));
    Breed().PressNext();
    EXPECT_TRUE(game.StepUntil([&] { return Breed().breeder_state == State::pick_a_mom; }));
}

TEST_F(CombiningScreenTest, TwoPicksReachTheFuseScreen) {
    for (const char* animal : {"cat", "dog"}) CacheBaseVideo(animal);
    EnterDadPick();
    Tap("cat");
    EXPECT_EQ(Breed().animal_name->text(), "CAT");
    EXPECT_FALSE(Breed().main_graphic_greyed_out);
    PickDad("cat");
    EXPECT_EQ(Breed().dad_animal_selected, "cat");
    EXPECT_EQ(Breed().animal_name->text(), "PICK A MOM");
    EXPECT_EQ(Cell("cat"), nullptr);  // the dad is not offered again
    // The swap clip put the mom's empty picture where the dad's was.
    EXPECT_FALSE(Breed().breed_dad_graphic_->activeInHierarchy());
    EXPECT_TRUE(Breed().breed_mom_graphic->activeInHierarchy());
    EXPECT_EQ(Breed().mom_animal->sprite, Breed().spr_no_animal_set);
    EXPECT_TRUE(OnScreen("PICK A MOM"));

    Tap("dog");
    Breed().PressNext();
    game.world().StepSeconds(0.4);
    EXPECT_EQ(Breed().breeder_state, State::fuse);
    EXPECT_EQ(Content().result_pair, (std::pair<std::string, std::string>("cat", "dog")));
    // The fusion clip brings the pictures together, then shows the generating header.
    game.world().StepSeconds(1.3);
    EXPECT_EQ(Breed().animal_name->text(), "GENERATING RESULT");
    EXPECT_EQ(Breed().animal_name2->text(), "cat + dog");
    EXPECT_TRUE(OnScreen("GENERATING RESULT"));
    // Every cell of the grid has popped out: none is left to read or tap.
    for (const auto& cell : Breed().breed_scroll_region->instantiated_dynamic_nibs) {
        EXPECT_FALSE(OnScreen(cell->GetComponent<BreedButton>()->animal_name)) << cell->GetComponent<BreedButton>()->animal_name;
    }
}

TEST_F(CombiningScreenTest, MomPickRefusesTheDadsAnimalAndTheHumanPairs) {
    struct Case {
        std::string dad, mom;
        bool refused;
    };
    const std::vector<Case> cases = {{"cat", "cat", true}, {"human man", "human woman", true}, {"cat", "human man", true},
                                     {"cat", "human woman", false}};
    for (const Case& c : cases) {
        for (const auto& animal : {c.dad, c.mom}) CacheBaseVideo(animal);
        EnterDadPick();
        PickDad(c.dad);
        // Straight to the selection: the grid does not even offer the refused ones.
        Breed().prev_clicked_breeder_animal = c.mom;
        Breed().PressNext();
        game.world().StepSeconds(0.5);
        EXPECT_EQ(Breed().breeder_state, c.refused ? State::pick_a_mom : State::fuse) << c.dad << " + " << c.mom;
        EXPECT_EQ(Popup(), PopupController::popup::none);
        Breed().breeder_state = State::none;
        Breed().dad_animal_selected.clear();
    }
}

TEST_F(CombiningScreenTest, CancelOnTheMomPickReturnsToTheDadPickAndOnTheDadPickToTheMenu) {
    CacheBaseVideo("cat");
    EnterDadPick();
    PickDad("cat");
    Breed().PressCancelOnPickMom();
    game.world().StepSeconds(0.3);
    EXPECT_EQ(Breed().breeder_state, State::pick_a_mom);
    ASSERT_TRUE(game.StepUntil([&] { return Breed().breeder_state == State::pick_a_dad && Cell("cat"); }));
    EXPECT_EQ(Breed().animal_name->text(), "PICK A DAD");

    Breed().PressCancelOnPickMom();
    game.world().StepSeconds(1.1);
    EXPECT_FALSE(MenuController::Instance->menu_open);
    game.world().StepSeconds(0.2);
    EXPECT_TRUE(MenuController::Instance->menu_open);
}

TEST_F(CombiningScreenTest, LaterVisitsUseTheNextButtonWithBackHalfTransparent) {
    Prefs().SetInt("total_breeds", 1);
    EnterDadPick();
    ASSERT_TRUE(WindowExists("Breed - Next w back"));
    EXPECT_FALSE(WindowExists("Breed - Next"));
    engine::GameObject* next = WindowControl::Instance->GetWindow("Breed - Next w back")->Find("Next Button");
    EXPECT_FLOAT_EQ(next->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
}

}  // namespace
}  // namespace zorbel

namespace zorbel {
namespace {

TEST_F(CombiningScreenTest, CellsShowTheirPicturesAndLetGoOfThemWhenRecycled) {
    EnterDadPick();
    ASSERT_TRUE(game.StepUntil([&] { return Cell("cat") && Cell("cat")->animal_image->gameObject().activeSelf(); }));
    BreedButton* cell = Cell("cat");
    EXPECT_NE(cell->animal_image->sprite, nullptr);
    EXPECT_FALSE(cell->spinner->activeSelf());
    cell->GetComponent<NibGeneric>()->index = 1000;  // beyond the list: the cell hides
    cell->OnButtonIndexChanged();
    EXPECT_EQ(cell->animal_image->sprite, nullptr);
    EXPECT_TRUE(cell->animal_name.empty());
}

}  // namespace
}  // namespace zorbel

namespace zorbel {
namespace {

TEST_F(CombiningScreenTest, CellsPopOutStaggeredAndIgnoreTapsMeanwhile) {
    CacheBaseVideo("cat");
    EnterDadPick();
    Tap("cat");
    BreedButton* other = Cell("dog");
    ASSERT_NE(other, nullptr);
    Breed().PressNext();
    EXPECT_TRUE(other->GetComponent<Blobblable>()->is_popping);
    other->OnClickSucceed();
    EXPECT_TRUE(Breed().prev_clicked_breeder_animal.empty());
}

TEST_F(CombiningScreenTest, AJumpInStopsThePopOutsStillDue) {
    EnterDadPick();
    Breed().PopAllBreedButtons(false);  // the last cells pop more than a second later
    game.world().Step();
    Breed().BlobbleAllButtons();
    game.world().StepSeconds(2);
    for (const auto& cell : Breed().breed_scroll_region->instantiated_dynamic_nibs) {
        EXPECT_FLOAT_EQ(cell->GetComponent<engine::CanvasGroup>()->alpha, 1) << cell->GetComponent<NibGeneric>()->index;
    }
}

// The shipped scene laid out along the guide lines: the grid between the middle
// and the top line, NEXT between the bottom and the middle line, the same in
// canvas units on any screen (the canvas is 2400 units high) and in order on it.
TEST_F(CombiningScreenTest, LayoutFollowsTheGuideLinesOnTwoScreenSizes) {
    for (const auto& [width, height] : {std::pair{1080, 2400}, std::pair{720, 1280}}) {
        engine::Screen::SetResolution(width, height);
        for (const char* animal : {"cat"}) CacheBaseVideo(animal);
        EnterDadPick();
        Tap("cat");
        // Bottom line 2.75 %, middle 2.75 + 6 %, top 47.5 % of 2400 units, from the centre.
        const float bottom = -1134, middle = -990, top = -60;
        EXPECT_FLOAT_EQ(Breed().breed_buttons_parent->rectTransform()->anchoredPosition().y, top + (middle - top) / 2);
        engine::GameObject* next = WindowControl::Instance->GetWindow("Breed - Next").get();
        ASSERT_NE(next, nullptr);
        EXPECT_FLOAT_EQ(next->rectTransform()->anchoredPosition().y, bottom + (middle - bottom) / 2);
        // On the screen: the big picture above the grid, NEXT below every cell.
        const auto screen_y = [](const engine::GameObject& object) {
            const auto& rect = *object.rectTransform();
            const auto bounds = engine::RectTransformUtility::ScreenBoundsOf(rect, engine::CanvasCameraOf(rect));
            return (bounds.min.y + bounds.max.y) / 2;
        };
        const float next_y = screen_y(*next);
        EXPECT_NEAR(next_y, height / 2.0f - 1062.0f * height / 2400.0f, 1.0f);
        // The grid's window ends above NEXT.
        const auto& mask = *Breed().breed_buttons_mask->rectTransform();
        EXPECT_GT(engine::RectTransformUtility::ScreenBoundsOf(mask, engine::CanvasCameraOf(mask)).min.y, next_y);
        EXPECT_GT(screen_y(*Breed().breed_dad_graphic_), screen_y(*Breed().breed_buttons_parent));
        Breed().PressCancelOnPickMom();
        game.world().StepSeconds(2);
    }
}

}  // namespace
}  // namespace zorbel
