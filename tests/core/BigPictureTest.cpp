// The big picture of the grid's selection: a locked animal's countdown line,
// and the locked popup the first time ever one is selected.
#include "content/BaseVideoRequests.h"
#include "content/ContentControl.h"
#include "core/BreedControl.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "framework/PopupController.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

// The popup is recorded in the stored value showed_locked_popup, while the countdown line follows
// each selection. Selecting bear, cat and bear again tells the two apart: the line comes, goes and
// comes back, but the popup must not.
TEST(BigPicture, ALockedSelectionShowsTheCountdownAndTheLockedPopupOnlyTheFirstTime) {
    testing::GameWorld game;
    ASSERT_TRUE(game.StartUp());
    BreedControl& breed = *BreedControl::Instance;
    PopupController& popups = *PopupController::Instance;
    game.prefs().SetString("prev_roster", "people.txt");
    breed.LoadSpecificRoster("people.txt");
    breed.breeder_state = breeder_state_t::pick_a_dad;
    const auto& folder = ContentControl::Instance->base_videos.folder();
    for (const char* animal : {"bear", "cat"}) {
        ASSERT_TRUE(engine::WriteFileAtomic(*BaseVideoRequests::VideoPath(folder, animal), std::string_view("video")).ok());
    }

    const auto select = [&](const std::string& animal) {
        breed.prev_clicked_breeder_animal = animal;
        // Set beforehand, so that finding it false afterwards proves ShowCreatureImageOrVideo
        // cleared it.
        breed.main_graphic_greyed_out = true;
        breed.ShowCreatureImageOrVideo(animal, nullptr, "");
        game.world().Step();
    };
    select("bear");  // not on the roster
    EXPECT_FALSE(breed.main_graphic_greyed_out);
    EXPECT_TRUE(breed.showing_countdown_subtext);
    EXPECT_EQ(popups.curr_popup, PopupController::popup::okay);
    EXPECT_EQ(game.prefs().GetInt("showed_locked_popup", 0), 1);
    // Without closing it here, the okay popup would still be current at the end, and the last
    // check would fail even if no second popup had opened.
    popups.HidePopupSimple();

    // An unlocked animal in between has to clear the line; otherwise the second bear could pass on
    // a value left over from the first.
    select("cat");
    EXPECT_FALSE(breed.showing_countdown_subtext);
    select("bear");
    EXPECT_TRUE(breed.showing_countdown_subtext);
    EXPECT_EQ(popups.curr_popup, PopupController::popup::none) << "only the first time ever";
}

}  // namespace
}  // namespace zorbel
