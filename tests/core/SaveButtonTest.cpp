// The result screen's Save on the shipped game: the limit of the collection
// with its notice, and a save that fails leaving nothing behind and letting a
// later press save the creature once.
#include "content/ContentControl.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "core/ResultControl.h"
#include "core/SavedGridControl.h"
#include "engine/io/Files.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/PopupController.h"
#include "tests/core/SavedCreatureFixtures.h"
#include "tests/support/FingerTap.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zorbel {
namespace {

namespace fs = std::filesystem;

class SaveButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.StartUp());
        ResultControl& result = *ResultControl::Instance;
        BreedControl& breed = *BreedControl::Instance;
        breed.breeder_state = breeder_state_t::show_results;
        result.result_data = fixtures::SavedCreatureStats({.name = "Caog", .stars = 13});
        result.result_mini_spr_bytes = fixtures::SmallPicture();
        ASSERT_TRUE(engine::WriteFileAtomic(Video(), std::string_view("the result video")).ok());
    }

    MainController& Hub() { return *MainController::Instance; }
    SavedGridControl& SavedGrid() { return *SavedGridControl::Instance; }
    PopupController& Popups() { return *PopupController::Instance; }
    const fs::path& Video() { return ContentControl::Instance->temp_result_video_path; }
    fs::path Saved() { return SavedGrid().saved_animals_folder; }
    std::string PopupText() { return Popups().popup_header_text->text() + " | " + Popups().popup_body_text->text(); }

    // OKAY, as a finger taps it.
    void Close() {
        game.world().Step(2);  // the popup takes its body's height
        ASSERT_TRUE(engine::testing::TapButton(game.world(), "OKAY"));
    }

    // The pitch of the "save" sound playing, or 0.
    float SaveSoundPitch() {
        game.world().Step();
        for (engine::GameObject* root : game.world().scenes().AllRootObjects()) {
            auto* source = root->GetComponent<engine::AudioSource>();
            if (source && source->clip && source->clip->name == "save") return source->pitch;
        }
        return 0;
    }

    testing::GameWorld game;
};

TEST_F(SaveButtonTest, TheFiveHundredthIsSavedAndThenTheCollectionIsFull) {
    for (int id = 0; id < 499; ++id) {
        std::ofstream(Saved() / ("creature_" + std::to_string(id) + ".bytes")) << "x";
    }
    // A stray file neither counts nor blocks the save.
    ASSERT_TRUE(engine::WriteFileAtomic(Saved() / "creature_old.bytes", std::string_view("x")).ok());
    SavedGrid().PressSaveCreature();
    EXPECT_EQ(Popups().popup_header_text->text(), "SAVED");
    EXPECT_TRUE(engine::FileExists(Saved() / "creature_499.bytes"));
    EXPECT_TRUE(engine::FileExists(fs::path(SavedGrid().saved_videos_folder) / "creature_499.mp4"));
    EXPECT_EQ(SavedGrid().NumSavedCreatures(), 500);
    Close();

    // The next result finds the collection full.
    SavedGrid().already_pressed_save = false;
    SavedGrid().PressSaveCreature();
    EXPECT_EQ(PopupText(), "SAVE SLOTS FULL | You have too many saved creatures (500). You must delete some before saving more!");
    EXPECT_FALSE(engine::FileExists(Saved() / "creature_500.bytes"));
    EXPECT_FALSE(SavedGrid().already_pressed_save);
}

TEST_F(SaveButtonTest, ASaveIsWholeOrNothingAndNeverTwice) {
    // The video copy fails: nothing of the creature stays, and the player is told.
    ASSERT_TRUE(engine::DeleteFile(Video()).ok());
    SavedGrid().PressSaveCreature();
    EXPECT_EQ(PopupText(), "ERROR | This creature could not be saved. Please try again!");
    EXPECT_FALSE(SavedGrid().already_pressed_save);
    EXPECT_EQ(SavedGrid().NumSavedCreatures(), 0);
    EXPECT_FALSE(SavedGrid().saved_creatures.loaded_quick_facts_.Contains(0));
    EXPECT_TRUE(fs::is_empty(SavedGrid().saved_videos_folder));

    // A press while a popup is up does nothing.
    ASSERT_TRUE(engine::WriteFileAtomic(Video(), std::string_view("the result video")).ok());
    SavedGrid().PressSaveCreature();
    EXPECT_EQ(SavedGrid().NumSavedCreatures(), 0);
    Close();

    SavedGrid().PressSaveCreature();
    EXPECT_EQ(PopupText(), "SAVED | <b>Creature saved!</b> You can view your saved creatures in the Main Menu");
    EXPECT_EQ(SaveSoundPitch(), 0.5f);
    EXPECT_TRUE(SavedGrid().already_pressed_save);
    EXPECT_EQ(engine::ReadAllText(fs::path(SavedGrid().saved_videos_folder) / "creature_0.mp4").value(), "the result video");
    const AnimalImageStatsPair saved = SavedGrid().LoadSavedAnimal("0");
    EXPECT_EQ(saved.save_id, 0);
    EXPECT_EQ(saved.stats.Get("Name"), "Caog");
    Close();

    // Again on the same result: the popup again, nothing written.
    SavedGrid().PressSaveCreature();
    EXPECT_EQ(Popups().popup_header_text->text(), "SAVED");
    EXPECT_EQ(SavedGrid().NumSavedCreatures(), 1);
    EXPECT_EQ(SavedGrid().saved_creatures.loaded_quick_facts_.size(), 1u);
}

}  // namespace
}  // namespace zorbel
