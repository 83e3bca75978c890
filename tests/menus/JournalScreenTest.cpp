// The journal's screen on the shipped game: its two passes on the simulated
// clock, the search, the cells' thumbnails, and every way out of the popup of
// a pair's full picture, served by the content host on loopback.
#include "content/ContentControl.h"
#include "core/BreedControl.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "framework/NibGeneric.h"
#include "framework/PopupController.h"
#include "framework/ScrollRegion.h"
#include "framework/WindowControl.h"
#include "menus/JournalControl.h"
#include "menus/JournalIndex.h"
#include "menus/JournalNib.h"
#include "tests/support/FingerTap.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace zorbel {
namespace {

namespace fs = std::filesystem;
using popup = PopupController::popup;

// Each test gets its own started game. The helpers reach the screen through the singletons, so
// they work only after SetUp, and an index or thumbnail a test needs is written before Open.
class JournalScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.StartUp()); }

    JournalControl& Journal() { return *JournalControl::Instance; }
    PopupController& Popups() { return *PopupController::Instance; }
    engine::GameObject* Center() { return WindowControl::Instance->GetWindow(JournalControl::center_window).get(); }
    engine::GameObject* HiRes() { return WindowControl::Instance->GetWindow(JournalControl::hi_res_window).get(); }
    std::string TextOf(engine::GameObject* window, const char* path) {
        engine::GameObject* object = window ? window->Find(path) : nullptr;
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // Center() is null while the screen is closed and is not checked here, so this needs a
    // preceding Open. The same holds for Search().
    bool SpinnerShown() { return Center()->Find("Spinner")->activeSelf(); }
    engine::InputField& Search() { return *Center()->Find("Search")->GetComponent<engine::InputField>(); }

    // Replaces the whole index. The order given is the order on disk, and recording puts new pairs
    // on top, so the first line stands for the newest pair. A failed ASSERT in a helper like this
    // one ends only the helper, not the test that called it.
    void WriteIndex(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        ASSERT_TRUE(engine::WriteFileAtomic(Journal().journal_folder / journal_index_file, text).ok());
    }
    // Stores a real 64 by 64 PNG behind four filler bytes, which the reader has to skip before it
    // can decode the picture.
    void Thumbnail(const std::string& a, const std::string& b) {
        engine::Texture2D picture(64, 64);
        const auto png = picture.EncodeToPNG();
        ASSERT_TRUE(png.ok());
        ASSERT_TRUE(engine::WriteFileAtomic(Journal().journal_folder / JournalThumbnailName(a, b),
                                            MakeJournalThumbnail(std::vector<uint8_t>{1, 2, 3, 4}, *png))
                        .ok());
    }
    // Even a delay of 0 needs one step before the window exists. On return the loading has only
    // begun, so tests that look at cells call UntilShown next.
    void Open() {
        Journal().DelayedGotoJournalScreen(0);
        game.world().Step(1);
        ASSERT_NE(Center(), nullptr);
    }
    // Steps until the filtering pass has laid the cells out; the frames it took.
    int UntilShown() {
        int frames = 0;
        // Both signs have to agree, the spinner gone and the search unlocked. The cap of 200
        // frames turns a pass that never ends into failed expectations rather than a hang.
        while ((SpinnerShown() || !Search().interactable) && frames < 200) {
            game.world().Step(1);
            ++frames;
        }
        return frames;
    }
    // Finds a cell by the index it currently displays, not by its place in the list of nibs. The
    // result is null when no instantiated cell has that index.
    JournalNib* Cell(int index) {
        for (const auto& cell : Journal().scroll_region->instantiated_dynamic_nibs) {
            if (cell->GetComponent<NibGeneric>()->index == index) return cell->GetComponent<JournalNib>();
        }
        return nullptr;
    }

    testing::GameWorld game;
};

TEST_F(JournalScreenTest, ThePassesLoadTheIndexNewestFirstAndTheSearchIgnoresCase) {
    std::vector<std::string> lines;
    // Every pair is distinct and the stars run from 1 to 9: i = 0 gives 1, i = 8 gives 9 and i = 9
    // gives 1 again.
    for (int i = 0; i < 64; ++i) lines.push_back("lion + animal" + std::to_string(i) + " = lionmal (" + std::to_string(i % 9 + 1) + ")");
    lines.insert(lines.begin(), "cat + dog = caog (13)");
    // Each insertion counts positions in the list as the previous one left it. The file ends up
    // with 64 + 1 + 3 = 68 lines; taking away the two blank ones leaves 66 to count, and the
    // malformed one leaves 65 entries.
    lines.insert(lines.begin() + 3, "");
    lines.insert(lines.begin() + 5, "   ");
    lines.insert(lines.begin() + 7, "no stars here");
    WriteIndex(lines);
    Thumbnail("cat", "dog");
    Open();
    EXPECT_TRUE(SpinnerShown());
    EXPECT_FALSE(Search().interactable);
    EXPECT_EQ(TextOf(Center(), "Total Saves"), "?");

    // 66 lines counted (the blank ones are not) and then 65 entries, 30 a frame.
    const int frames = UntilShown();
    // At 30 a frame, 66 lines and 65 entries take three frames each, and Open has already stepped
    // once. The range leaves room for frames spent between the passes without letting everything
    // load in one go.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 9);
    EXPECT_FALSE(SpinnerShown());
    EXPECT_EQ(TextOf(Center(), "Total Saves"), "65");
    ASSERT_EQ(Journal().sorted_entries.size(), 65u);
    EXPECT_EQ(Journal().sorted_entries[0].result_name, "caog");
    bool logged = false;
    for (const auto& entry : game.world().log().Entries()) logged |= entry.message == "Jounral entry is in incorrect format";
    EXPECT_TRUE(logged);

    // The newest pair's cell shows its thumbnail; one without a file the empty slot.
    JournalNib* first = Cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text->text(), "cat + dog");
    ASSERT_TRUE(first->animal_img->sprite);
    EXPECT_EQ(first->animal_img->sprite->texture()->width(), 64);
    EXPECT_TRUE(first->can_delete_spr);
    // This pair has no thumbnail file, so its cell borrows the sprite shared through BreedControl.
    // The flag must be false for it, because deleting that sprite would take it from every other
    // user.
    EXPECT_EQ(Cell(1)->animal_img->sprite, BreedControl::Instance->spr_no_animal_set);
    EXPECT_FALSE(Cell(1)->can_delete_spr);
    // Rows of four: 65 entries scroll by 13 rows.
    EXPECT_FLOAT_EQ(Journal().scroll_region->max_scroll, 13 * Journal().scroll_region->dynamic_nib_spacing);

    // The index holds lower case names, and only "cat + dog = caog" contains the term, so one
    // match proves that case is ignored.
    Search().SetText("CAT");
    EXPECT_TRUE(SpinnerShown());
    UntilShown();
    ASSERT_EQ(Journal().sorted_entries.size(), 1u);
    EXPECT_EQ(Journal().sorted_entries[0].animal_b, "dog");
    // A new term stops the pass under way; clearing it shows every pair again.
    Search().SetText("animal1");
    // One step covers at most 30 of the 65 entries, so this pass is still unfinished when the term
    // is cleared. Had it run on, its matches (animal1 and animal10 to animal19) could have mixed
    // with the full list and spoilt the count of 65.
    game.world().Step(1);
    Search().SetText("");
    UntilShown();
    EXPECT_EQ(Journal().sorted_entries.size(), 65u);

    Journal().ExitJournalScreen();
    game.world().Step(1);
    EXPECT_EQ(Center(), nullptr);
}

TEST_F(JournalScreenTest, WithoutAnIndexTheGridIsEmptyAndTheSearchUsable) {
    Open();
    UntilShown();
    EXPECT_EQ(TextOf(Center(), "Total Saves"), "0");
    EXPECT_TRUE(Journal().sorted_entries.empty());
    // The grid keeps its cell 0 even with no entries; only the background is hidden.
    EXPECT_FALSE(Cell(0)->bg->activeSelf());
}

// Adds a content host that serves a temporary tree. Tests fill and alter the tree first, then call
// Serve, then Tap. The tree is declared before the host, so the host is destroyed before the
// folder it serves.
class JournalHiResTest : public JournalScreenTest {
protected:
    void Serve(std::vector<std::string> switches = {}) {
        host = std::make_unique<testing::ContentHostProcess>(tree.path(), std::move(switches));
        ASSERT_TRUE(host->running());
        ContentControl& content = *ContentControl::Instance;
        content.frontdoor_prefix = host->base_url();
        content.client->set_poll_wait(std::chrono::milliseconds(10));
        content.needs_to_check_version = false;
    }
    // Tests edit these files, so they work on a copy and leave the sample as it is. The folders
    // are created first because a recursive copy does not make missing parents such as "cat".
    void CopyPair() {
        const fs::path sample = testing::SampleContent();
        for (const char* part : {"cat/x dog", "_LISTS"}) {
            fs::create_directories(tree.path() / part);
            fs::copy(sample / part, tree.path() / part, fs::copy_options::recursive);
        }
    }
    // Leaves the popup open with its wait just begun, so the seconds a test steps afterwards count
    // from the tap.
    void Tap(const std::string& line = "cat + dog = caog (13)") {
        WriteIndex({line});
        Open();
        UntilShown();
        Cell(0)->OnClickSucceed();
        ASSERT_EQ(Popups().curr_popup, popup::journal_hi_res);
    }
    // This really presses Okay: a result of false means that the popup was closed by the call.
    bool Refused() {
        Popups().PressPopupOkay();
        return Popups().curr_popup == popup::journal_hi_res;
    }
    int Stars() { return static_cast<int>(HiRes()->Find("stars")->children().size()); }

    engine::testing::TempFolder tree;
    std::unique_ptr<testing::ContentHostProcess> host;
};

TEST_F(JournalHiResTest, ThePictureShowsNoSoonerThanItsWaitAndThenOkayCloses) {
    CopyPair();
    Serve();
    // The name comes from the host: its tags are shown as written.
    Tap("cat + dog = ca<b>og (13)");
    EXPECT_EQ(TextOf(HiRes(), "a + b"), "cat + dog = ");
    EXPECT_EQ(TextOf(HiRes(), "result"), "???");
    // At 2.5 s the picture is already here but still held back, and at 2.8 s it shows. The minimum
    // wait therefore ends between the two steps, and Okay is refused until then.
    game.world().StepSeconds(2.5);
    EXPECT_TRUE(Journal().got_hi_res);
    EXPECT_TRUE(Refused());
    EXPECT_FALSE(HiRes()->Find("Image")->activeSelf());
    game.world().StepSeconds(0.3);
    EXPECT_TRUE(HiRes()->Find("Image")->activeSelf());
    EXPECT_EQ(TextOf(HiRes(), "result"), engine::EscapeRichText("CA<B>OG"));
    EXPECT_EQ(Stars(), 13);
    EXPECT_FALSE(Refused());
    EXPECT_EQ(Journal().num_journal_clicks, 1);
}

TEST_F(JournalHiResTest, APictureThatFailsItsCheckOrNeverComesStillLetsThePlayerOut) {
    CopyPair();
    const fs::path shared = tree.path() / "cat/x dog/cat x dog (stats_SHARED_3).txt";
    const std::string text = engine::ReadAllText(shared).value();
    // Only the four hex digits after "zl3," change, so the host still has every file and the
    // failure comes from the check. A pattern that matched nothing would leave the text unchanged,
    // and the picture would then show.
    ASSERT_TRUE(engine::WriteFileAtomic(shared, std::regex_replace(text, std::regex(R"(\[seeds\]\nzl3,[0-9A-F]{4},)"),
                                                                   "[seeds]\nzl3,0000,"))
                    .ok());
    Serve();
    Tap();
    game.world().StepSeconds(3);
    EXPECT_EQ(TextOf(HiRes(), "result"), "Picture not available");
    EXPECT_FALSE(HiRes()->Find("Spinner")->activeSelf());
    EXPECT_EQ(Stars(), 0);
    EXPECT_TRUE(engine::testing::TapButton(game.world(), "OKAY"));
    EXPECT_EQ(Popups().curr_popup, popup::none);
}

TEST_F(JournalHiResTest, APictureThatNeverComesIsGivenUpAfterTenSeconds) {
    CopyPair();
    Serve({"--stall", "/cat/x dog/cat x dog (mini_2).webp"});
    Tap();
    // The two steps stand on either side of the ten second limit: Okay is refused at 9.5 s and
    // accepted at 10.2 s.
    game.world().StepSeconds(9.5);
    EXPECT_TRUE(Refused());
    game.world().StepSeconds(0.7);
    EXPECT_EQ(TextOf(HiRes(), "result"), "Picture not available");
    EXPECT_FALSE(Refused());
}

TEST_F(JournalHiResTest, APictureArrivingAfterItsPopupClosedIsDropped) {
    CopyPair();
    Serve({"--stall", "/cat/x dog/cat x dog (mini_2).webp"});
    Tap();
    game.world().StepSeconds(10.5);
    Popups().PressPopupOkay();
    ASSERT_EQ(Popups().curr_popup, popup::none);
    // Calls the arrival handler directly, in place of an answer that comes after the popup has
    // gone. The sprite must not be kept and no popup may come back.
    Journal().GotFullResImage(engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4)), {}, "");
    EXPECT_EQ(Journal().hi_res_sprite, nullptr);
    EXPECT_EQ(Popups().curr_popup, popup::none);
}

}  // namespace
}  // namespace zorbel
