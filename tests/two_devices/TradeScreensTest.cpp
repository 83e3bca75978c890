// The trade's screens between two whole games over loopback: the start
// screen, the join list of the trade, the offer pick on the saved grid (a
// tapped cell, the buttons, the header, the tick on an offered cell, a new
// order, a full offer), and home from the pick back to the start screen.
#include "core/BreedButton.h"
#include "core/BreedControl.h"
#include "core/SavedGridControl.h"
#include "multiplayer/TradeControl.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "multiplayer/JoinFriendsNib.h"
#include "multiplayer/LobbyControl.h"
#include "multiplayer/UdpUtilities.h"
#include "tests/two_devices/LanDevices.h"
#include "tests/two_devices/TradeDevices.h"

#include <gtest/gtest.h>

namespace zorbel::testing {
namespace {

// Null is how the tests tell that a window is not open. The pointer is borrowed from the window
// control, so it is looked up afresh for each check and not kept over a step.
engine::GameObject* Window(const char* name) { return WindowControl::Instance->GetWindow(name).get(); }

// Passes a missing window on as null, so the readers below can be used on a closed window without
// a check of their own.
engine::GameObject* Child(const char* window, const std::string& path) {
    engine::GameObject* up = Window(window);
    return up ? up->Find(path) : nullptr;
}

// A missing window, child or text component gives "(missing)", so a comparison fails with a
// readable value instead of a crash.
std::string TextOf(const char* window, const std::string& path) {
    engine::GameObject* child = Child(window, path);
    auto* text = child ? child->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "(missing)";
}

// False for a hidden child and also for one that does not exist, so a false result alone does not
// tell the two apart.
bool Shown(const char* window, const std::string& path) {
    engine::GameObject* child = Child(window, path);
    return child && child->activeInHierarchy();
}

// -1 lies outside the 0 to 1 of an alpha, so a missing group matches none of the expected values.
float Alpha(const char* window, const std::string& path) {
    engine::GameObject* child = Child(window, path);
    auto* group = child ? child->GetComponent<engine::CanvasGroup>() : nullptr;
    return group ? group->alpha.value() : -1;
}

// One label carries both the screen's titles and the name of the selected creature, in capitals:
// Bobby0 reads "BOBBY0".
std::string Header() {
    const BreedControl& breed = *BreedControl::Instance;
    return breed.animal_name ? breed.animal_name->text() : "";
}

// Both games live in this process and each has its own instance, so this is called only inside a
// device's Do or a StepUntil condition, which decide whose trade is meant.
TradeControl& Trade() { return *TradeControl::Instance; }

constexpr const char* kButtons = TradeControl::pick_buttons_window;

// Two started games with two saved creatures each and the menu closed. Do acts on one device at
// once; what needs frames or the other device shows only after the devices are stepped.
class TradeScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices.Add(alice);
        devices.Add(bobby);
        devices.StartUp();
        for (LanDevice* device : {&alice, &bobby}) {
            device->Do([&] {
                // Alice comes first in the loop, so ids holds Alice0, Alice1, Bobby0, Bobby1, and
                // the tests find Bobby's from index 2 on.
                for (int i = 0; i < 2; ++i) ids.push_back(SaveTradeCreature(MakeTradeCreature(device->username + std::to_string(i), next++)));
                MenuController::Instance->FullyHideMenuElements();
                MenuController::Instance->menu_open = false;
            });
        }
    }

    // Both on the start screen, then the wifi button, then Bobby taps Alice's row.
    void JoinThroughTheList() {
        for (LanDevice* device : {&alice, &bobby}) device->Do([] { Trade().GotoTradeScreen(0); });
        devices.StepSeconds(0.2);
        for (LanDevice* device : {&alice, &bobby}) device->Do([] { Trade().PressTradeWithFriendsWifi(); });
        // Two entries on each device: the list holds more than the friend's row, which is why the
        // loop below looks for the name instead of taking the first.
        ASSERT_TRUE(devices.StepUntil([] { return LobbyControl::Instance->joinable_players.size() == 2; }, 3));
        bobby.Do([&] {
            const auto& players = LobbyControl::Instance->joinable_players;
            for (size_t i = 0; i < players.size(); ++i) {
                if (players[i].username != "Alice") continue;
                // The nibs stand in the order of the players, so the index found in one list
                // serves for the other.
                LobbyControl::Instance->instantiated_join_nibs[i]->GetComponent<JoinFriendsNib>()->OnClick();
            }
        });
        // The pick's buttons on both devices are the sign that the join went through on each side.
        ASSERT_TRUE(devices.StepUntil([] { return Window(kButtons) != nullptr; }, 5));
        for (LanDevice* device : {&alice, &bobby}) device->Do([] { PopupController::Instance->HidePopupSimple(); });
        // The lazy loader brings the cells' creatures.
        devices.StepSeconds(1);
    }

    // The player taps the grid's cell of `save_id`.
    static void TapCell(int32_t save_id) {
        // Cells are looked up by the save id written as a decimal string. The assertion leaves
        // only this function, which is enough to keep a null cell from being clicked.
        BreedButton* cell = BreedControl::Instance->FindBreedButton(std::to_string(save_id));
        ASSERT_NE(cell, nullptr) << "no cell shows " << save_id;
        cell->OnClickSucceed();
    }

    LanDevice alice{"Alice", 2};
    LanDevice bobby{"Bobby", 3};
    // Declared after the two devices it is given, so it is destroyed before them.
    LanDevices devices;
    std::vector<int32_t> ids;  // Alice's two, then Bobby's two
    // Runs on across both devices, so no two creatures are made with the same number; a test that
    // saves more goes on from 4.
    int next = 0;
};

TEST_F(TradeScreensTest, TheStartScreenOffersTheTwoWaysAndTheInternetOneIsNotThereYet) {
    alice.Do([] { Trade().GotoTradeScreen(0); });
    devices.StepSeconds(0.2);
    alice.Do([] {
        ASSERT_NE(Window(TradeControl::center_window), nullptr);
        EXPECT_EQ(Header(), "TRADE");
        EXPECT_EQ(TextOf(TradeControl::center_window, "buttons/Nib_Friends_internet/Title"), "TRADE WITH FRIENDS (internet)");
        EXPECT_EQ(TextOf(TradeControl::center_window, "buttons/Nib_Friends_wifi/Title"), "TRADE WITH FRIENDS (local wifi)");
        EXPECT_TRUE(MenuController::Instance->generic_back_to_menu_button->activeInHierarchy());

        // The internet button only raises a popup and the start screen stays, while the wifi
        // button takes the start screen away within the same call.
        Trade().PressTradeWithFriendsInternet();
        EXPECT_EQ(PopupHeader(), "TRADE WITH FRIENDS (INTERNET)");
        EXPECT_NE(Window(TradeControl::center_window), nullptr);
        PopupController::Instance->HidePopupSimple();
        Trade().PressTradeWithFriendsWifi();
        EXPECT_EQ(Window(TradeControl::center_window), nullptr);
    });
    devices.StepSeconds(1);
    // The join list's back leads to the start screen again, with its sockets closed.
    alice.Do([] {
        ASSERT_NE(Window(LobbyControl::join_list_window), nullptr);
        Trade().ExitTradeWithFriends();
    });
    devices.StepSeconds(1);
    alice.Do([] {
        EXPECT_EQ(Window(LobbyControl::join_list_window), nullptr);
        EXPECT_EQ(LobbyControl::Instance->host_listen, nullptr);
        EXPECT_NE(Window(TradeControl::center_window), nullptr);
        EXPECT_EQ(Header(), "TRADE");
    });
}

TEST_F(TradeScreensTest, TheOfferIsPickedOnTheSavedGridAndHomeLeadsBackToTheStartScreen) {
    // An assertion failing in the helper ends only the helper; this wrapper ends the test too,
    // before it works on a pick that never opened.
    ASSERT_NO_FATAL_FAILURE(JoinThroughTheList());
    const int32_t first = ids[2], second = ids[3];
    bobby.Do([&] {
        const BreedControl& breed = *BreedControl::Instance;
        EXPECT_EQ(breed.breeder_state, breeder_state_t::trade_animals);
        // Two and not four: each device saves into its own game, so Alice's creatures are not in
        // Bobby's grid.
        EXPECT_EQ(breed.saved_animal_ids.size(), 2u);
        EXPECT_NE(Window(TradeControl::pick_graphics_window), nullptr);
        EXPECT_NE(Window(MenuController::sort_by_window), nullptr);
        EXPECT_EQ(Header(), "PICK ANIMALS TO TRADE");
        EXPECT_EQ(TextOf(TradeControl::pick_graphics_window, "anm_scale/other/offer"), "Their Offer:");
        // 0.4 is the dimmed look: with nothing selected there is nothing to add, and with nothing
        // offered nothing to finalize.
        EXPECT_FLOAT_EQ(Alpha(kButtons, "Add Offer"), 0.4f);
        EXPECT_FLOAT_EQ(Alpha(kButtons, "Finalize"), 0.4f);
        // A tapped cell lights "Add Offer" and shows the creature in the first slot.
        TapCell(first);
    });
    // The header and buttons follow a tap only after frames have run, so each tap is followed by
    // steps before they are read.
    devices.Step(2);
    bobby.Do([&] {
        EXPECT_EQ(Header(), "BOBBY0");
        EXPECT_FLOAT_EQ(Alpha(kButtons, "Add Offer"), 1);
        EXPECT_FALSE(Shown(kButtons, "Remove Offer"));

        // Adds the selected creature to the first free slot. The header then turns from its name
        // to the next thing to do, and one offered creature is enough to light "Finalize".
        Trade().PressAddRemoveOnPickAnimals();
        EXPECT_EQ(Trade().added_animals[0], first);
        EXPECT_TRUE(BreedControl::Instance->FindBreedButton(std::to_string(first))->selected_check->activeSelf());
        EXPECT_EQ(Header(), "PICK MORE, OR FINALIZE");
        EXPECT_FLOAT_EQ(Alpha(kButtons, "Finalize"), 1);
        // The offered cell tapped again offers its removal.
        TapCell(first);
    });
    devices.Step(2);
    bobby.Do([&] {
        EXPECT_TRUE(Shown(kButtons, "Remove Offer"));
        EXPECT_FALSE(Shown(kButtons, "Add Offer"));
        TapCell(second);
    });
    devices.Step(2);
    // Another creature selected, then a new order: the selection goes, the offer stays.
    bobby.Do([&] {
        // The first creature holds the first slot, so the one now selected is previewed in the
        // middle slot, although it is not offered yet.
        EXPECT_EQ(TextOf(TradeControl::pick_graphics_window, "anm_scale/self/Animal Middle/Star/Text"),
                  SavedGridControl::Instance->LoadSavedAnimal(std::to_string(second)).stats.Get("Stars"));
        PopupController::Instance->PressSortBy("oldest");
        EXPECT_EQ(BreedControl::Instance->prev_clicked_breeder_animal, "");
        EXPECT_FLOAT_EQ(Alpha(kButtons, "Add Offer"), 0.4f);
        EXPECT_EQ(Header(), "PICK MORE, OR FINALIZE");
        EXPECT_FALSE(Shown(TradeControl::pick_graphics_window, "anm_scale/self/Animal Middle/Star"));
        // -1 marks an empty slot: the previewed second creature never entered the offer.
        EXPECT_EQ(Trade().added_animals, (std::array<int32_t, 3>{first, -1, -1}));
    });
    // The condition is true at once on the device that is not the host, so the wait is for the
    // host alone to see its friend's one offered creature.
    ASSERT_TRUE(devices.StepUntil([] { return !LobbyControl::Instance->is_host || Trade().NumOtherShowing() == 1; }, 3));

    bobby.Do([] { Trade().PressHomeOnPickAnimals(); });
    devices.StepSeconds(1.3);
    bobby.Do([] {
        EXPECT_NE(Window(TradeControl::center_window), nullptr);
        EXPECT_EQ(Window(TradeControl::pick_graphics_window), nullptr);
        EXPECT_EQ(Window(kButtons), nullptr);
        EXPECT_EQ(Header(), "TRADE");
        // Going home drops the offer and stops the channel, so nothing of this trade is left for
        // the next.
        EXPECT_EQ(Trade().NumAddedAnimals(), 0);
        EXPECT_FALSE(UdpUtilities::Instance->channel().running());
    });
    // The friend hears of it from the silence.
    ASSERT_TRUE(devices.StepUntil([] { return !LobbyControl::Instance->is_host || PopupHeader() == "TRADE ENDED"; }, 15));
}

TEST_F(TradeScreensTest, AFullOfferKeepsTheHeaderOnWhatToDoWhileAnotherCreatureIsSelected) {
    bobby.Do([&] {
        // Saved before the join, so that the grid has cells for them when it opens. Bobby now owns
        // four creatures, one more than the three slots take.
        for (int i = 2; i < 4; ++i) ids.push_back(SaveTradeCreature(MakeTradeCreature("Bobby" + std::to_string(i), next++)));
    });
    ASSERT_NO_FATAL_FAILURE(JoinThroughTheList());
    const std::vector<int32_t> bobbys(ids.begin() + 2, ids.end());
    for (size_t i = 0; i < 3; ++i) {
        bobby.Do([&] { TapCell(bobbys[i]); });
        devices.Step(2);
        // Pressed only after the steps, in a call of its own, so that the tap has taken effect and
        // the button acts on the creature just selected.
        bobby.Do([] { Trade().PressAddRemoveOnPickAnimals(); });
    }
    bobby.Do([&] {
        for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(BreedControl::Instance->FindBreedButton(std::to_string(bobbys[i]))->ShowsPicked());
        TapCell(bobbys[3]);
    });
    devices.Step(2);
    bobby.Do([&] {
        EXPECT_FALSE(BreedControl::Instance->FindBreedButton(std::to_string(bobbys[3]))->ShowsPicked());
        // With no slot free the fourth creature cannot be added, so the header does not switch to
        // "BOBBY3" but keeps telling what can still be done.
        EXPECT_EQ(Header(), "REMOVE ANIMALS, OR FINALIZE");
        // An offered creature selected again is named.
        TapCell(bobbys[1]);
    });
    devices.Step(2);
    bobby.Do([] { EXPECT_EQ(Header(), "BOBBY1"); });
}

}  // namespace
}  // namespace zorbel::testing
