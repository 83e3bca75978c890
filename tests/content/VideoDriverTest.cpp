// The two video players in the started game: the menu's clip sequence (the
// built-in clips or three saved videos, each with its colours), the videos
// that reveal themselves at their first frame, and the targets they leave.
#include "content/VideoDriverNew.h"

#include "core/CreatureRecord.h"
#include "core/SavedGridControl.h"
#include "engine/graphics/Png.h"
#include "engine/graphics/Texture.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "framework/ColorUtils.h"
#include "framework/GradientController.h"
#include "menus/MenuController.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zorbel {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so the bytes reach the test unchanged. A file that cannot
// be opened gives an empty string rather than a failure here.
std::string ShippedClip(const char* name) {
    std::ifstream in(fs::path(ZORBEL_SOURCE_DIR) / "assets" / "Videos" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class VideoDriverTest : public ::testing::Test {
protected:
    // The two prefs are written before any test calls Start, so start-up already finds them. Start
    // is a separate step that each test calls first, because the singletons used below are reached
    // through the started game.
    void SetUp() override {
        game.prefs().SetString("age_gate", "is_adult");
        game.prefs().SetInt("terms_accepted", 1);
    }
    void Start() {
        ASSERT_TRUE(game.StartUp());
        videos = VideoDriverNew::Instance.get();
        ASSERT_NE(videos, nullptr);
    }

    // A saved creature with its video (a 6 s clip) and a record whose picture is a real PNG.
    void SaveCreature(int id, const std::string& colors, const std::string& shiny = "", bool with_record = true) {
        const fs::path data = game.world().dataFolder();
        ASSERT_TRUE(engine::CreateDirectories(data / "SavedAnimals_Vid"));
        ASSERT_TRUE(engine::CreateDirectories(data / "SavedAnimals"));
        const std::string name = "creature_" + std::to_string(id);
        ASSERT_TRUE(engine::WriteFileAtomic(data / "SavedAnimals_Vid" / (name + ".mp4"), ShippedClip("Menu 1.mp4")));
        // Stopping here leaves a video with no record beside it, which is the state
        // ASavedVideoWhoseCreatureCannotBeReadLeavesWithItsColour needs.
        if (!with_record) return;
        CreatureStats stats;
        stats.Set("Name", "Saved " + std::to_string(id));
        stats.Set("color_scheme", colors);
        // Each record carries the same golden pair, but only a creature saved with a shiny value
        // is expected to use it. The pair therefore identifies the golden creature in the colour
        // checks.
        stats.Set("color_scheme_golden", "#FFD700,#FFA500");
        if (!shiny.empty()) stats.Set("Shiny", shiny);
        // A 2 x 2 picture at four bytes a pixel takes 16 bytes, all set to 200.
        auto png = engine::EncodePng({2, 2, std::vector<uint8_t>(16, 200)});
        ASSERT_TRUE(png);
        auto record = CreatureToBytes(*png, stats);
        ASSERT_TRUE(record);
        ASSERT_TRUE(engine::WriteFileAtomic(data / "SavedAnimals" / (name + ".bytes"), *record));
    }
    // Builds the path from the folder the game itself uses, because the tests compare it as plain
    // text with the entries of selectedCustomClips. It needs a started game, since it goes through
    // SavedGridControl::Instance.
    std::string SavedVideo(int id) const {
        return (fs::path(SavedGridControl::Instance->saved_videos_folder) / ("creature_" + std::to_string(id) + ".mp4")).string();
    }
    // Samples the start of the gradient the background is heading for, not the one on screen, so a
    // recolouring can be checked without waiting for a blend.
    engine::Color TargetColorA() const { return GradientController::Instance->animated_gradient_B.Evaluate(0); }

    testing::GameWorld game;
    VideoDriverNew* videos = nullptr;
};

TEST_F(VideoDriverTest, TheMenuGoesRoundItsBuiltInClipsRecolouringTheBackgroundAtEach) {
    Start();
    ASSERT_EQ(videos->default_clips.size(), 3u);
    ASSERT_TRUE(videos->showing_looping_menu_videos) << "the menu starts its clips when it is shown";
    const auto& player = *videos->player1;
    std::vector<int> shown;
    std::vector<engine::Color> colors, letters;
    const auto& lettering = MenuController::Instance->menu_letters_colorize;
    ASSERT_FALSE(lettering.empty() || !lettering[0]);
    for (int i = 0; i < 5; ++i) {
        // A clip outside the built-in list makes find return end, which is recorded as 3 and fails
        // the comparison with the expected order below.
        const auto at = std::find(videos->default_clips.begin(), videos->default_clips.end(), player.clip);
        shown.push_back(static_cast<int>(at - videos->default_clips.begin()));
        colors.push_back(TargetColorA());
        letters.push_back(lettering[0]->color);
        // Moves just past the end of the current clip, so each pass samples the next one. Five
        // passes over three clips show the wrap from 2 back to 0. The first clip's length serves
        // for every step, so the expected order relies on the clips having similar lengths.
        game.world().StepSeconds(videos->default_clips[0]->length + 0.1);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
    engine::Color first, second;
    ASSERT_TRUE(ColorUtils::LoadTwoColors(videos->default_clips_color_strings[1], first, second));
    EXPECT_EQ(colors[1], first);
    // Guards against a background that has one fixed colour, which could match the second clip's
    // colour by chance.
    EXPECT_NE(colors[0], colors[1]);
    EXPECT_EQ(letters[1], second) << "the menu's lettering takes the clip's second colour";

    // While the menu is being left, a new clip leaves the colours alone.
    videos->mid_transition = true;
    const engine::Color before = TargetColorA();
    game.world().StepSeconds(videos->default_clips[0]->length + 0.1);
    EXPECT_EQ(TargetColorA(), before);

    videos->StopMenuVideo();
    EXPECT_FALSE(videos->player1->isPlaying());
    EXPECT_EQ(videos->rt_1->last_clear_color(), engine::Color::white());
}

TEST_F(VideoDriverTest, MoreThanTwoSavedVideosReplaceTheBuiltInClipsThreeAtATime) {
    Start();
    SaveCreature(1, "#101010,#202020");
    SaveCreature(2, "#303030,#404040");
    videos->DetermineMenuClips();
    EXPECT_FALSE(videos->useCustomClips);  // two are not enough

    SaveCreature(3, "#505050,#606060", "golden");
    SaveCreature(4, "#707070,#808080");
    SaveCreature(5, "#909090,#A0A0A0");
    videos->DetermineMenuClips();
    ASSERT_TRUE(videos->useCustomClips);
    // A copy, because the later DetermineMenuClips calls may change the driver's own list.
    const std::vector<std::string> first = videos->selectedCustomClips;
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(videos->selectedCustomClips_color_strings.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The test does not fix which three of the five videos are chosen, so it compares two
        // truths at each index: the colours are the golden pair exactly when the clip is creature
        // 3. If creature 3 was not chosen, no index may give the golden pair.
        const bool golden = first[i] == SavedVideo(3);
        EXPECT_EQ(videos->GetColorStringAt(static_cast<int32_t>(i)) == "#FFD700,#FFA500", golden) << first[i];
    }

    // Another visit keeps them while they exist; a deleted one is replaced.
    videos->DetermineMenuClips();
    EXPECT_EQ(videos->selectedCustomClips, first);
    // With A, B, C chosen, deleting B must give A, C and a new pick: the survivors keep their
    // order and move up, and the replacement goes to the end. Four saved videos remain, so there
    // is still one to fill the gap.
    ASSERT_TRUE(engine::DeleteFile(first[1]));
    videos->DetermineMenuClips();
    ASSERT_EQ(videos->selectedCustomClips.size(), 3u);
    EXPECT_EQ(videos->selectedCustomClips[0], first[0]);
    EXPECT_EQ(videos->selectedCustomClips[1], first[2]);
    EXPECT_NE(videos->selectedCustomClips[2], first[1]);

    // The sequence plays the saved files themselves.
    videos->PlayMenuClips();
    EXPECT_EQ(videos->player1->url, videos->selectedCustomClips[0]);
}

TEST_F(VideoDriverTest, ASavedVideoWhoseCreatureCannotBeReadLeavesWithItsColour) {
    Start();
    SaveCreature(1, "#101010,#202020");
    SaveCreature(2, "#303030,#404040", "", /*with_record=*/false);
    SaveCreature(3, "#505050,#606060");
    videos->PlayMenuClips();
    // Three video files are enough to switch to saved clips, and that choice stands even though
    // creature 2 then drops out for lack of a record. Its clip and colour entry must go together,
    // because both lists are read by the same index.
    ASSERT_TRUE(videos->useCustomClips);
    ASSERT_EQ(videos->selectedCustomClips.size(), 2u);
    EXPECT_EQ(videos->selectedCustomClips_color_strings.size(), 2u);
    EXPECT_EQ(std::count(videos->selectedCustomClips.begin(), videos->selectedCustomClips.end(), SavedVideo(2)), 0);
    // Two clips in use: the sequence goes round the two.
    game.world().StepSeconds(2 * (6 + 0.1));
    // The 12.2 s step passes the end of a 6 s clip twice, so the index goes from 0 to 1 and back
    // to 0.
    EXPECT_EQ(videos->currentMenuClipIndex, 0);
}

TEST_F(VideoDriverTest, WithNoClipAtAllTheSequenceDoesNotStart) {
    Start();
    // The menu starts its clips during start-up, so they are stopped first. Otherwise the flag
    // checked below could still be set from that earlier run.
    videos->StopMenuVideo();
    videos->default_clips.clear();
    videos->PlayMenuClips();
    EXPECT_FALSE(videos->showing_looping_menu_videos);
    game.world().StepSeconds(1);
    EXPECT_FALSE(videos->player1->isPlaying());
}

TEST_F(VideoDriverTest, ManyMenuVisitsLeaveNoTextureBehind) {
    Start();
    for (int id = 1; id <= 4; ++id) SaveCreature(id, "#101010,#202020");
    videos->PlayMenuClips();
    game.world().Step(2);
    // The baseline is taken two steps into a visit, so textures that exist during normal playback
    // are already counted. A single texture left behind per visit would then show up as 40 extra.
    const int64_t textures = engine::Texture::live_count();
    for (int visit = 0; visit < 40; ++visit) {
        videos->StopMenuVideo();
        videos->PlayMenuClips();
        if (GradientController* gradient = GradientController::Instance.get()) gradient->SetTargetGradientMenu();
        game.world().Step(2);
    }
    EXPECT_EQ(engine::Texture::live_count(), textures);
}

TEST_F(VideoDriverTest, APlayingVideoRevealsItselfAtItsFirstFrameOnce) {
    Start();
    SaveCreature(7, "#101010,#202020");
    videos->StopMenuVideo();
    int dad_started = 0, mom_started = 0, replaced_started = 0;
    videos->PlayVideoDadAnimal(SavedVideo(7), [&] { ++replaced_started; });
    // A new pick before the first had a picture: only the new one reveals itself.
    videos->PlayVideoDadAnimal(SavedVideo(7), [&] { ++dad_started; });
    videos->PlayVideoMomAnimal(SavedVideo(7), [&] { ++mom_started; });
    // Starting a video must not run its callback inside the call itself; the callback waits until
    // the world steps and a frame arrives.
    EXPECT_EQ(dad_started, 0);
    game.world().Step(2);
    EXPECT_EQ(dad_started, 1);
    EXPECT_EQ(mom_started, 1);
    EXPECT_EQ(replaced_started, 0);
    EXPECT_TRUE(videos->player1->isLooping);
    // Thirteen seconds covers two passes of the 6 s clip, so a callback tied to each restart would
    // raise the count above 1.
    game.world().StepSeconds(13);  // two loops later
    EXPECT_EQ(dad_started, 1);
    EXPECT_TRUE(videos->player2->isPlaying());
    // The mom video has its own player and target, so it keeps running beside the dad video on
    // player1.
    EXPECT_EQ(videos->player2->targetTexture, videos->rt_2);

    // A video stopped before its first frame never reveals itself.
    int saved_started = 0;
    // The saved-animal video uses player1 as well, which is why the checks after the stop look at
    // player1 and rt_1.
    videos->PlayVideoSavedAnimal(SavedVideo(7), [&] { ++saved_started; });
    videos->StopSavedAnimalVideo(true);
    game.world().Step(3);
    EXPECT_EQ(saved_started, 0);
    EXPECT_FALSE(videos->player1->isPlaying());
    EXPECT_EQ(videos->rt_1->last_clear_color(), engine::Color::white());
}

}  // namespace
}  // namespace zorbel
