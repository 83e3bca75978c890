// A combination's result on the shipped game against the content host on
// loopback: fetched, checked and revealed with its stars counted up; the way
// back for another combination, served from the recent results; and a fuse
// screen that never waits for ever on a damaged result.
#include "content/ContentControl.h"
#include "core/AnimalAnimationCommands.h"
#include "core/BreedControl.h"
#include "core/MainController.h"
#include "core/ResultControl.h"
#include "core/SavedGridControl.h"
#include "engine/media/AudioSource.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AudioControl.h"
#include "framework/GradientController.h"
#include "framework/PopupController.h"
#include "framework/ScrollRegion.h"
#include "framework/WindowControl.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/FingerTap.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <iostream>
#include <regex>

namespace zorbel {
namespace {

namespace fs = std::filesystem;
using State = breeder_state_t;

// Plays whole combinations through the game's own controllers while a local host serves a
// temporary copy of the content for one pair. A test sets its preferences, starts the host and the
// game, presses NEXT for a dad and a mom, then steps simulated time until a state, popup or text
// appears. It then compares the result data, the screen, the log and the list of paths the host
// was asked for. Preferences that decide the draw are set before the game starts, and the
// controllers are reached through their static instances after that.
constexpr const char* kShared = "cat x dog (stats_SHARED_3).txt";

class ResultScreenTest : public ::testing::Test {
protected:
    // A content tree of one pair, cat x dog, which a test may damage before the host serves it.
    void SetUp() override {
        const fs::path sample = testing::SampleContent();
        for (const char* part : {"cat/x dog", "_LISTS"}) {
            // The parent folder "cat" must exist before "cat/x dog" can be copied into, as a
            // recursive copy creates only the last folder of its target.
            fs::create_directories(tree.path() / part);
            fs::copy(sample / part, tree.path() / part, fs::copy_options::recursive);
        }
    }

    // The tail carries its own leading space and extension: " (vid_2).mp4" gives "cat x dog
    // (vid_2).mp4" in the pair's folder.
    fs::path PairFile(const std::string& tail) const { return tree.path() / "cat/x dog" / ("cat x dog" + tail); }

    // Rewrites the pair's shared stats through a function from old text to new. An edit whose
    // pattern matches nothing leaves the text unchanged, and a failed ASSERT leaves only this
    // helper, not the test that called it.
    void EditShared(const std::function<std::string(std::string)>& edit) {
        const fs::path file = tree.path() / "cat/x dog" / kShared;
        ASSERT_TRUE(engine::WriteFileAtomic(file, edit(engine::ReadAllText(file).value())).ok());
    }

    // Kept apart from SetUp so that a test can damage files or set preferences first. The host
    // must be running before its base URL is handed to the content control, and that must be done
    // before a combination asks for files.
    void Start() {
        host = std::make_unique<testing::ContentHostProcess>(tree.path());
        ASSERT_TRUE(host->running());
        ASSERT_TRUE(game.StartUp());
        ContentControl& content = Content();
        content.frontdoor_prefix = host->base_url();
        content.client->set_poll_wait(std::chrono::milliseconds(10));
        content.needs_to_check_version = false;
        game.prefs().SetString("prev_roster", "people.txt");
        Breed().LoadSpecificRoster("people.txt");
    }

    // These shortcuts look up the static instance on each call and dereference it unchecked, so
    // they belong after Start.
    MainController& Hub() { return *MainController::Instance; }
    ResultControl& Result() { return *ResultControl::Instance; }
    SavedGridControl& SavedGrid() { return *SavedGridControl::Instance; }
    BreedControl& Breed() { return *BreedControl::Instance; }
    ContentControl& Content() { return *ContentControl::Instance; }
    AnimalAnimationCommands& Reveal() { return *Breed().animal_animation_commands; }
    PopupController& Popups() { return *PopupController::Instance; }

    // NEXT on the mom pick with the dad already chosen.
    void Combine(const std::string& dad, const std::string& mom) {
        // Sets the pick directly instead of tapping through both screens. State, dad, mom and the
        // greyed-out flag are all written before the press, so nothing from an earlier pair in the
        // same test can carry over.
        Breed().breeder_state = State::pick_a_mom;
        Breed().dad_animal_selected = dad;
        Breed().prev_clicked_breeder_animal = mom;
        Breed().main_graphic_greyed_out = false;
        Breed().PressNext();
    }

    // Converts seconds to whole steps at sixty a second, so 10 becomes 600 and a fraction of a
    // step is dropped. The limit is in simulated time; callers assert on the returned value to
    // tell success from running out of steps.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        return game.StepUntil(done, static_cast<int>(seconds * 60));
    }

    // The text may not be set yet while a test polls, hence the null check first. Being active in
    // the hierarchy also requires its parents to be active.
    bool CountedUp() { return Reveal().stars_count_text && Reveal().stars_count_text->gameObject().activeInHierarchy(); }

    // Compares whole paths, so the count for " (vid_2).mp4" does not include requests for "
    // (golden) (vid_2).mp4". It reads from the host and needs Start to have run.
    size_t RequestsFor(const std::string& tail) {
        size_t n = 0;
        for (const auto& path : host->RequestedPaths()) n += path == "/cat/x dog/cat x dog" + tail;
        return n;
    }

    // What went wrong is in the game's log.
    void TearDown() override {
        // A passing test prints nothing. The host is checked because a test can fail before Start
        // has created it.
        if (!HasFailure()) return;
        for (const auto& entry : game.world().log().Entries()) std::cerr << "log: " << entry.message << "\n";
        if (host) for (const auto& path : host->RequestedPaths()) std::cerr << "asked: " << path << "\n";
    }

    // Members are destroyed in reverse order: the game goes first, then the host it talks to, and
    // last the folder the host serves from. Reordering these would take the files or the host away
    // from something still using them.
    engine::testing::TempFolder tree;
    std::unique_ptr<testing::ContentHostProcess> host;
    testing::GameWorld game;
};

// Runs the same pair twice in one game. The first round fetches from the host, the second must
// reuse what was fetched, so the request counts tell the two apart.
TEST_F(ResultScreenTest, ARegularResultIsRevealedCountedAndLeftCleanForTheNext) {
    Start();
    Combine("cat", "dog");
    ASSERT_TRUE(StepUntil([&] { return Breed().breeder_state == State::show_results; }, 10));
    // Not before the generating header's 4 s; the result clip names the creature.
    EXPECT_GE(game.world().clock().time(), 4.0);
    game.world().StepSeconds(0.5);
    EXPECT_EQ(Breed().animal_name->text(), "CAOG");
    EXPECT_EQ(Breed().animal_name2->text(), "cat + dog");
    EXPECT_EQ(Result().GetResultData("animal_a"), "cat");
    EXPECT_EQ(Result().GetResultData("level"), "1");
    EXPECT_TRUE(engine::FileExists(Content().temp_result_video_path));

    ASSERT_TRUE(StepUntil([&] { return CountedUp(); }, 20));
    // The star objects, the count text and the title must all agree on 13.
    EXPECT_EQ(Reveal().instantiated_stars.size(), 13u);
    EXPECT_EQ(Reveal().stars_count_text->text(), "13 STARS");
    EXPECT_EQ(Reveal().stars_text->text(), "ZETA SUPREME (13)");
    ASSERT_TRUE(StepUntil([&] { return Result().create_more_bottom_buttons->activeSelf(); }, 5));
    EXPECT_EQ(game.prefs().GetInt("total_breeds", 0), 1) << "the combination is counted";

    Result().PressCreateMore();
    ASSERT_TRUE(StepUntil([&] { return Breed().breeder_state == State::pick_a_dad; }, 3));
    // The data and the waiting flags must already be reset when the dad pick is back. The star
    // objects are checked only after one more second.
    EXPECT_TRUE(Result().result_data.empty());
    EXPECT_FALSE(Result().all_result_files_received);
    EXPECT_FALSE(Content().awaiting_result_video);
    game.world().StepSeconds(1);
    EXPECT_TRUE(Reveal().instantiated_stars.empty());

    // The same pair in the other order comes from the recent results, with its own pick order.
    const size_t pictures = RequestsFor(" (mini_2).webp");
    Combine("dog", "cat");
    ASSERT_TRUE(StepUntil([&] { return Breed().breeder_state == State::show_results; }, 10));
    // The picture count was taken before the second press and must not move. The video count is a
    // total over both rounds, so one request means the second round asked for none.
    EXPECT_EQ(RequestsFor(" (mini_2).webp"), pictures);
    EXPECT_EQ(RequestsFor(" (vid_2).mp4"), 1u);
    game.world().StepSeconds(0.5);
    // The cached stats must take the new pick order, so animal_a is now "dog", while the creature
    // keeps the name "CAOG" from the first round.
    EXPECT_EQ(Result().GetResultData("animal_a"), "dog");
    EXPECT_EQ(Breed().animal_name->text(), "CAOG");
}

// With four breeds counted and the first golden due at four, this combination draws the golden.
// Its video is cut to 100 bytes, so the result fails and the guarantee must remain for a later
// try.
TEST_F(ResultScreenTest, TheGuaranteedGoldenIsSpentOnlyWhenShown) {
    game.prefs().SetInt("total_breeds", 4);
    game.prefs().SetInt("when_get_first_shiny", 4);
    // The golden video is damaged: this golden is never shown.
    std::filesystem::resize_file(PairFile(" (golden) (vid_2).mp4"), 100);
    Start();
    Combine("cat", "dog");
    ASSERT_TRUE(StepUntil([&] { return Popups().curr_popup != PopupController::popup::none; }, 10));
    EXPECT_EQ(Hub().shiny_type, draw_type::regular) << "the abandoned draw is forgotten";
    EXPECT_EQ(game.prefs().GetInt("got_first_shiny", 0), 0);
    // Shows that the golden was really drawn. Without this check the test would also pass if a
    // regular creature had failed for some other reason.
    EXPECT_EQ(RequestsFor(" (golden) (vid_2).mp4"), 1u);
}

// The golden's count-up ends in the congratulation on the creature shown: its
// stars, their odds and its picture in the kind's material.
TEST_F(ResultScreenTest, AGoldenIsCongratulatedWithItsStarsOddsAndPicture) {
    // The same preferences as for the damaged golden, but here the files are whole, so the result
    // runs through to the congratulation.
    game.prefs().SetInt("total_breeds", 4);
    game.prefs().SetInt("when_get_first_shiny", 4);
    Start();
    Combine("cat", "dog");
    ASSERT_TRUE(StepUntil([&] { return Popups().curr_popup == PopupController::popup::shiny_congrats; }, 30));
    engine::GameObject* window = WindowControl::Instance->GetWindow("Popup - Shiny Congrats").get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Find("text")->GetComponent<engine::Text>()->text(),
              "Congrats, you found a 16-star <b>Golden Animal</b>! The odds of finding this was 1 in 55");
    const auto* picture = window->Find("circle/dragon")->GetComponent<engine::Image>();
    // Checked before the comparison below, which would otherwise also hold if both the result and
    // the popup had no picture.
    ASSERT_NE(Result().result_spr_, nullptr);
    EXPECT_EQ(picture->sprite.value(), Result().result_spr_);
    EXPECT_NE(picture->material, nullptr);
}

// One running game goes through all the cases in turn, so each case after the first also shows
// that the game recovered from the failure before it.
TEST_F(ResultScreenTest, ADamagedResultEndsTheFuseScreenWithANoticeThatLeadsBackToTheDadPick) {
    struct Case {
        const char* what;
        // Called inside the loop just before the combination, not when the table is built, so each
        // case damages freshly restored files.
        std::function<void()> damage;
        // A fragment to look for among the log's error entries, not the whole message.
        const char* logged;
    };
    // Matches the section header and the one line after it. Replacing the match can therefore
    // change the value or remove the whole section, as the case without seeds does.
    const std::regex seeds_line(R"(\[seeds\]\n[^\n]*)");
    const std::regex stars_line(R"(\[Stars\]\n[^\n]*)");
    const Case cases[] = {
        {"a picture that fails its seed",
         [&] { EditShared([&](std::string s) { return std::regex_replace(s, seeds_line, "[seeds]\nzl3,0000,D7C4,A7D8"); }); },
         "its picture does not match its seed"},
        {"a picture that does not decode",
         [&] { ASSERT_TRUE(engine::WriteFileAtomic(PairFile(" (mini_2).webp"), std::string_view("RIFF garbage")).ok()); },
         "its picture does not decode"},
        {"a video that fails a check", [&] { std::filesystem::resize_file(PairFile(" (vid_2).mp4"), 400000); },
         "its video fails its checks"},
        {"stats without seeds", [&] { EditShared([&](std::string s) { return std::regex_replace(s, seeds_line, ""); }); },
         "the stats have no \"seeds\""},
        {"stars that are no whole number",
         [&] { EditShared([&](std::string s) { return std::regex_replace(s, stars_line, "[Stars]\nmany"); }); },
         "is not a whole number from 1 to 22"},
        {"too many stars",
         [&] { EditShared([&](std::string s) { return std::regex_replace(s, stars_line, "[Stars]\n23"); }); },
         "is not a whole number from 1 to 22"},
    };
    // Copied before any case has run, so it holds the undamaged files that the loop restores from.
    const fs::path pristine = tree.path() / "pristine";
    fs::copy(tree.path() / "cat/x dog", pristine);
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case's damage. Overwriting has to be asked for, since copying onto
        // an existing file is otherwise an error.
        for (const auto& file : fs::directory_iterator(pristine)) {
            fs::copy_file(file.path(), tree.path() / "cat/x dog" / file.path().filename(), fs::copy_options::overwrite_existing);
        }
        c.damage();
        // The last two cases expect the same message, so an entry left over from the first of them
        // would satisfy the second.
        game.world().log().Clear();
        Combine("cat", "dog");
        ASSERT_TRUE(StepUntil([&] { return Popups().curr_popup == PopupController::popup::okay; }, 10));
        EXPECT_EQ(Popups().popup_body_text->text(), "We could not make this creature right now. Please try again!");
        EXPECT_TRUE(game.world().log().Contains(engine::LogLevel::Error, c.logged));
        // Nothing of the result is left to come, and the fuse screen has stopped.
        EXPECT_FALSE(Content().awaiting_result_sprite || Content().awaiting_result_text_SHARED ||
                     Content().awaiting_result_text_translated || Content().awaiting_result_video);
        EXPECT_TRUE(std::none_of(Content().downloadQueue.begin(), Content().downloadQueue.end(),
                                 [](const auto& item) { return ContentControl::IsResultKind(item.type); }));
        // Five seconds is longer than the 4 s the generating header lasts, so a reveal still under
        // way would show up here.
        game.world().StepSeconds(5);
        EXPECT_NE(Breed().breeder_state, State::show_results);
        EXPECT_FALSE(GradientController::Instance->cycle_fuse_gradient_routine.running());
        EXPECT_FALSE(Reveal().make_them_wait.running());

        ASSERT_TRUE(engine::testing::TapButton(game.world(), "OKAY"));
        ASSERT_TRUE(StepUntil([&] { return Breed().breeder_state == State::pick_a_dad; }, 3));
        EXPECT_EQ(Breed().animal_name->text(), "PICK A DAD");
        // The preference is shared by all the cases, so it stays at 0 only if none of the failed
        // combinations was counted.
        EXPECT_EQ(game.prefs().GetInt("total_breeds", 0), 0);
    }
}

// Gives the result up before a single step has run, so its files are still queued. Two more
// seconds then give any stray delivery time to arrive, and the host must never have been asked for
// the stats.
TEST_F(ResultScreenTest, FilesOfAnEarlierPairNeverReachTheNextResult) {
    Start();
    Combine("cat", "dog");
    Content().AbandonResult("the player gave up");  // what any failure does, while the three files are queued
    ASSERT_TRUE(StepUntil([&] { return Popups().curr_popup == PopupController::popup::okay; }, 1));
    game.world().StepSeconds(2);
    EXPECT_TRUE(Result().result_data.empty()) << "nothing was delivered after the result was given up";
    EXPECT_EQ(RequestsFor(" (stats_SHARED_3).txt"), 0u) << "the queued files were dropped";
}

// Scans the scene's root objects on every step for new "star" sounds and notes the time and pitch
// of each. A start is known only to the step, which is why the gaps are allowed an error of one
// and a half steps.
TEST_F(ResultScreenTest, TheStarsCountUpOnTheirScheduleAtRisingPitches) {
    Start();
    Combine("cat", "dog");
    ASSERT_TRUE(StepUntil([&] { return Breed().breeder_state == State::show_results; }, 10));
    // Each "star" sound: when it began and at what pitch.
    std::vector<std::pair<double, float>> stars;
    std::vector<engine::Ref<engine::AudioSource>> seen;  // handles: a new sound may reuse a dead one's memory
    ASSERT_TRUE(StepUntil([&] {
        for (engine::GameObject* root : game.world().scenes().AllRootObjects()) {
            auto* source = root->GetComponent<engine::AudioSource>();
            if (!source || !source->clip || source->clip->name != "star") continue;
            // A sound stays in the scene over several steps, so one already seen must not be noted
            // again.
            if (std::any_of(seen.begin(), seen.end(), [&](const auto& ref) { return ref.get() == source; })) continue;
            seen.emplace_back(source);
            stars.emplace_back(game.world().clock().time(), source->pitch);
        }
        // Asked after the scan, so a sound that begins on the final step is still recorded.
        return CountedUp();
    }, 20));
    ASSERT_EQ(stars.size(), 14u) << "thirteen stars and the lock-in";
    // Covers the twelve gaps between thirteen stars, k from 0 to 11. The pitch climbs from 0.9 to
    // 1.56, and the gap grows from 0.8 * 0.6 = 0.48 s to 0.8 * 1.92 = 1.536 s.
    for (size_t k = 0; k + 1 < 13; ++k) {
        EXPECT_NEAR(stars[k].second, 0.9f + 0.06f * k, 1e-5) << k;
        EXPECT_NEAR(stars[k + 1].first - stars[k].first, 0.8 * (0.6 + 0.12 * k), 1.5 / 60) << k;
    }
    // The lock-in waits out the thirteenth star's own gap, 0.8 * 2.04 = 1.632 s, and then a pause
    // that depends on the star count, 0.8 * 0.75 = 0.6 s: 2.232 s in all.
    EXPECT_NEAR(stars[13].first - stars[12].first, 0.8 * (0.6 + 0.12 * 12) + 0.8 * (0.05 * 13 + 0.1), 1.5 / 60);
    EXPECT_EQ(stars[13].second, stars[12].second) << "the lock-in repeats the last pitch";
    EXPECT_EQ(Reveal().instantiated_stars[0]->transform().localScale(), glm::vec3(1));
}

TEST_F(ResultScreenTest, TheRevealedCreatureFillsThePanelAndIsSavedWithItsVideo) {
    Start();
    Combine("cat", "dog");
    // The bottom buttons appear after the count-up, so waiting for them leaves the result screen
    // complete before the save.
    ASSERT_TRUE(StepUntil([&] { return Result().create_more_bottom_buttons->activeSelf(); }, 30));
    game.world().StepSeconds(1);
    EXPECT_TRUE(Result().infobar->activeInHierarchy());
    EXPECT_GE(Result().instantiated_info_bar_elements.size(), 10u) << "every section with its icon";
    EXPECT_TRUE(Result().infobar_scroll_region->scroll_enabled());

    SavedGrid().PressSaveCreature();
    EXPECT_EQ(Popups().popup_header_text->text(), "SAVED");
    // The first save in an empty collection gets id 0, which also names the video file
    // creature_0.mp4.
    const AnimalImageStatsPair saved = SavedGrid().LoadSavedAnimal("0");
    EXPECT_EQ(saved.stats.Get("Name"), Result().result_data.Get("Name"));
    EXPECT_EQ(saved.stats.Get("animal_a"), "cat");
    EXPECT_EQ(saved.mini_image_bytes, Result().result_mini_spr_bytes);
    EXPECT_EQ(engine::ReadAllBytes(fs::path(SavedGrid().saved_videos_folder) / "creature_0.mp4").value(),
              engine::ReadAllBytes(Content().temp_result_video_path).value());
    // The quick facts held in memory must know the new creature too, not only the files on disk.
    const auto* facts = SavedGrid().saved_creatures.loaded_quick_facts_.Find(0);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->stars, 13);

    // Leaving the result forgets the press: the next result saves anew.
    Popups().HidePopupSimple();
    Result().PressCreateMore();
    // If the flag outlived this result, the next creature would count as already saved.
    EXPECT_FALSE(SavedGrid().already_pressed_save);
    EXPECT_FALSE(Result().infobar->activeSelf());
}

}  // namespace
}  // namespace zorbel
