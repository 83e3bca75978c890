#pragma once
// The shipped game started to its main menu, with what the menu tests look at.
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "core/SavedGridControl.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "menus/MenuController.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace zorbel::testing {

struct MenuGame {
    // A player of an earlier session (the menu's normal form) unless `first_run`.
    explicit MenuGame(bool first_run = false, const std::function<void(engine::WorldOptions&)>& adjust = {})
        : game(adjust) {
        if (!first_run) {
            game.prefs().SetInt("n_sessions", 3);
            // Past the age gate, the terms and the welcome back, whose popups would cover every screen.
            game.prefs().SetString("age_gate", "is_adult");
            game.prefs().SetInt("terms_accepted", 1);
            game.prefs().SetInt("got_2_sessions_token", 1);
        }
        started = game.StartUp();
    }

    MenuController& menu() { return *MenuController::Instance; }
    MainController& hub() { return *MainController::Instance; }
    SavedGridControl& saved_grid() { return *SavedGridControl::Instance; }
    BreedControl& breed() { return *BreedControl::Instance; }
    PopupController& popups() { return *PopupController::Instance; }
    engine::World& world() { return game.world(); }

    // Waits out the show cascade, so that the menu takes presses.
    void SettleMenu() { world().StepSeconds(2); }

    bool Shown(const engine::Ref<engine::GameObject>& object) const { return object && object->activeInHierarchy(); }
    bool WindowUp(const char* name) const { return WindowControl::Instance->GetWindow(name).alive(); }
    engine::GameObject* Window(const char* name) const { return WindowControl::Instance->GetWindow(name).get(); }

    // The popup's header as shown, "" when no popup is up.
    std::string PopupHeader() {
        if (popups().curr_popup == PopupController::popup::none) return "";
        return popups().popup_header_text ? popups().popup_header_text->text() : "";
    }
    std::string PopupBody() { return popups().popup_body_text ? popups().popup_body_text->text() : ""; }
    std::string Header() { return breed().animal_name ? breed().animal_name->text() : ""; }

    // Creature files as the saved folder lists them (their content is not read by a count).
    void SaveCreatureFiles(int n) {
        for (int id = 0; id < n; ++id) {
            const auto file = std::filesystem::path(saved_grid().saved_animals_folder) / ("creature_" + std::to_string(id) + ".bytes");
            ASSERT_TRUE(engine::WriteFileAtomic(file, "x").ok());
        }
    }

    GameWorld game;
    bool started = false;
};

}  // namespace zorbel::testing
