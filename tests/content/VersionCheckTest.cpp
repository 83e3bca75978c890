// The content version check in the started game, against the content host on
// 127.0.0.1: its three outcomes, the flags it clears, and the restart popup of
// any other download that runs out of tries.
#include "content/ContentControl.h"
#include "core/MainController.h"
#include "core/VersionCheckControl.h"
#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ContentVersions.h"
#include "framework/PopupController.h"
#include "framework/WindowControl.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

namespace fs = std::filesystem;
using testing::ContentHostProcess;

// The path as the host sees it in a request, with the leading slash. The fault options below name
// the file by it.
constexpr const char* kVersionFile = "/_LISTS/version_zorbel.txt";

// A content tree of nothing but a version file.
class VersionTree {
public:
    // The text is written exactly as given, so blanks, line ends and a byte-order mark reach the
    // game unchanged. The temporary folder belongs to this object, which must outlive the host
    // that serves it.
    explicit VersionTree(const std::string& version) {
        EXPECT_TRUE(engine::CreateDirectories(folder_.path() / "_LISTS"));
        EXPECT_TRUE(engine::WriteFileAtomic(folder_.path() / "_LISTS" / "version_zorbel.txt", version));
    }
    const fs::path& root() const { return folder_.path(); }

private:
    engine::testing::TempFolder folder_;
};

// Starts a whole game and points its downloads at the given host. StartUp comes first because the
// controllers are looked up through their Instance right after it, and the address is changed
// before a test asks for a file.
class StartedGame {
public:
    explicit StartedGame(const ContentHostProcess& host) {
        EXPECT_TRUE(host.running());
        EXPECT_TRUE(game.StartUp());
        content = ContentControl::Instance.get();
        hub = MainController::Instance.get();
        popups = PopupController::Instance.get();
        content->frontdoor_prefix = host.base_url();
        content->client->set_poll_wait(std::chrono::milliseconds(10));
    }

    bool ConnectingScreenShown() const { return hub->connecting_screen->activeInHierarchy(); }
    // The window may not exist yet, so a missing one counts as not shown.
    bool UpdateScreenShown() const {
        auto window = WindowControl::Instance->GetWindow("Startup - Update Available");
        return window && window->activeInHierarchy();
    }
    // The header must match exactly, but body may be just a part of the popup's text.
    bool ErrorPopupShown(std::string_view body) const {
        return popups->popup_obj->activeInHierarchy() && popups->popup_header_text->text() == "ERROR" &&
               popups->popup_body_text->text().find(body) != std::string::npos;
    }

    testing::GameWorld game;
    ContentControl* content = nullptr;
    MainController* hub = nullptr;
    PopupController* popups = nullptr;
};

TEST(VersionCheck, OlderOrEqualPassesNewerAsksForAnUpdateAndTheRestFail) {
    enum class Outcome { passes, update, fails };
    struct Case {
        std::string file;
        std::vector<std::string> fault;
        Outcome outcome;
        int32_t recv_zl;
    };
    // The limit lies between 1000 and 1001: up to 1000 the check passes, and 1001 asks for an
    // update. A number that was read is kept in recv_zl even when it leads to an update, while a
    // failed check leaves -1.
    const Case cases[] = {
        {"999\n", {}, Outcome::passes, 999},
        {"1000\n", {}, Outcome::passes, 1000},
        {" 1000 ", {}, Outcome::passes, 1000},
        {"1001", {}, Outcome::update, 1001},
        {"\xEF\xBB\xBF" "1000", {}, Outcome::fails, -1},  // a byte-order mark is part of the text
        {"abc", {}, Outcome::fails, -1},
        {"1000", {"--status", std::string(kVersionFile) + "=500"}, Outcome::fails, -1},  // unreachable
        // A body without end is cut at the text cap and counts as a failed try.
        {"1000", {"--endless", kVersionFile}, Outcome::fails, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("version file \"" + c.file + "\"" + (c.fault.empty() ? "" : " served " + c.fault[0]));
        // Tree, host and game are built in this order and destroyed in reverse, so the game goes
        // before the host it talks to, and the host before the files it serves.
        VersionTree tree(c.file);
        ContentHostProcess host(tree.root(), c.fault);
        StartedGame game(host);
        // recv_zl belongs to no single game and would carry over from the row before. Setting it
        // to -1 lets a failed row show that nothing was stored.
        ContentVersions::recv_zl = -1;
        // Both flags start as true, so the checks below can tell whether an outcome cleared them
        // or left them alone.
        game.content->needs_to_check_version = true;
        game.content->needs_to_change_roster = true;
        // Counters rather than flags, so a callback that runs twice, or alongside the other one,
        // is noticed.
        int completed = 0, failed = 0;
        VersionCheckControl::Instance->CheckVersion([&] { ++completed; }, [&] { ++failed; });
        // Checked before the world takes a step: the connecting screen has to be up as soon as
        // CheckVersion returns.
        EXPECT_TRUE(game.ConnectingScreenShown());
        EXPECT_EQ(game.hub->connecting_text->text(), "Checking Version");

        // Six tries of an unreachable file take 20 s and more.
        engine::testing::StepUntil(game.game.world(), [&] { return completed + failed > 0 || game.UpdateScreenShown(); }, 40);
        EXPECT_FALSE(game.ConnectingScreenShown());
        EXPECT_EQ(ContentVersions::recv_zl, c.recv_zl);
        switch (c.outcome) {
        case Outcome::passes:
            EXPECT_EQ(completed, 1);
            EXPECT_EQ(failed, 0);
            EXPECT_FALSE(game.content->needs_to_check_version);
            break;
        case Outcome::update: {
            EXPECT_TRUE(game.UpdateScreenShown());
            EXPECT_EQ(completed + failed, 0) << "the player stays on the update screen";
            EXPECT_TRUE(game.content->needs_to_check_version);
            EXPECT_TRUE(game.content->needs_to_change_roster);
            // UPDATE NOW opens the store page of the device's platform.
            auto window = WindowControl::Instance->GetWindow("Startup - Update Available");
            ASSERT_TRUE(window);
            EXPECT_EQ(window->Find("Update Text")->GetComponent<engine::Text>()->text(), "An update is available!");
            EXPECT_EQ(window->Find("Update Button/Text")->GetComponent<engine::Text>()->text(), "UPDATE NOW");
            // The platform is set before the press because it decides which page opens. The step
            // afterwards lets the press take effect before the opened addresses are read.
            game.game.world().device().platform = engine::PlatformKind::Android;
            window->Find("Update Button")->GetComponent<engine::Button>()->Press();
            game.game.world().Step();
            EXPECT_EQ(game.game.world().openedUrls(),
                      std::vector<std::string>{"https://store.example/android/developer/zorbel"});
            break;
        }
        case Outcome::fails:
            EXPECT_EQ(failed, 1);
            EXPECT_EQ(completed, 0);
            EXPECT_TRUE(game.ErrorPopupShown("Could not connect right now."));
            EXPECT_TRUE(game.content->needs_to_check_version) << "the next entry checks again";
            EXPECT_TRUE(game.content->needs_to_change_roster);
            break;
        }
    }
}

TEST(VersionCheck, AnyOtherDownloadOutOfTriesShowsTheRestartPopup) {
    // The path is built by the game's own function, so the fault is set on the same file that
    // RequestFile asks for below.
    const std::string failing =
        ContentControl::PairFilePath("cat", "dog", ContentControl::kSharedTextTail);
    ContentHostProcess host(testing::SampleContent(), {"--status", failing + "=500"});
    StartedGame game(host);
    // The test calls RequestFile directly, so it sets the waiting flag by hand first.
    game.content->awaiting_result_text_SHARED = true;
    game.content->RequestFile(ContentControl::request_type::result_text_SHARED, "cat", "dog");
    ASSERT_TRUE(engine::testing::StepUntil(game.game.world(), [&] { return game.ErrorPopupShown("The game will restart now"); }, 40));
    // Six requests mean the first try and five repeats. The empty queue below shows that the
    // download was given up and not left waiting for another try.
    EXPECT_EQ(host.Requests().size(), 6u);
    EXPECT_TRUE(game.content->downloadQueue.empty());
}

}  // namespace
}  // namespace zorbel
