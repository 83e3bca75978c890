// A whole trade between two real zorbel games at once against the content
// host, over loopback: each player makes and saves a creature, enters the
// trade (one through the username screen, the other with a name already), the
// two meet on the trade's join list, each offers its creature and waits for
// the friend's preview, both finalise and accept, and after a restart each has
// the other's creature on its saved screen and no longer its own.
//
// The two games bind loopback addresses of their own (127.0.K.2 and .3, K from
// the process id so that runs side by side never meet) and send their
// presence only to each other.
#include "engine/io/Files.h"
#include "tests/e2e/ReturningPlayer.h"
#include "tests/support/ContentHostProcess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZorbelProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zorbel::testing::ScriptOutcome;
using zorbel::testing::ScriptRun;

// Each player's pair and what the game calls it; the stars tell the friend's preview apart.
struct Player {
    const char* folder;
    const char* dad;
    const char* mom;
    const char* creature;  // as the grid labels it
    const char* stars;
};
const Player kAnnika{"annika", "CAT", "DOG", "CAOG", "13"};
const Player kBenito{"benito", "ROBOT", "PENGUIN", "ROBGUIN", "10"};

std::string MakeAndSave(const Player& player) {
    std::string script = "expect \"MAIN MENU\"\ntap \"CREATE\"\n";
    // NEXT shows dimmed until the picked animal's video is in; the wait lets it settle.
    for (const char* animal : {player.dad, player.mom}) {
        script += std::string(animal == player.dad ? "expect \"PICK A DAD\"\n" : "expect \"PICK A MOM\"\n") + "tap \"" +
                  animal + "\"\nexpect \"NEXT >\"\nwait 1.5\ntap \"NEXT >\"\n";
    }
    return script + "expect \"CREATE MORE\"\ntap \"SAVE\"\nexpect \"Creature saved!\"\ntap \"OKAY\"\nquit\n";
}

// From the pick: the own creature offered; the friend's preview awaited before finalising, so
// that no change of either offer can come after a finalise; then accepted. The one who leaves
// first answers the question of trading again; the other's question then gives way to the
// friend having left, whenever that comes, so each script has one order of screens to expect.
std::string OfferAcceptAndLeave(const Player& self, const Player& other, bool leaves_first) {
    const std::string leave = leaves_first ? R"(expect "Would you like to trade more animals with the same person?"
tap "NO"
)"
                                           : R"(expect "Other player left"
tap "OKAY"
)";
    return std::string("expect \"PICK ANIMALS TO TRADE\"\n") + "tap \"" + self.creature + "\"\nwait 1\n" +
           "tap \"ADD TO OFFER\"\nexpect \"PICK MORE, OR FINALIZE\"\n" + "expect \"" + other.stars + "\"\n" + R"(wait 1
tap "FINALIZE YOUR OFFER"
expect "Accept this trade?"
tap "YES"
)" + leave + "expect \"MAIN MENU\"\nquit\n";
}

// Annika has no name yet: the trade asks for one first. She is found on the list.
std::string AnnikaTrades() {
    return std::string(R"script(expect "MAIN MENU"
tap "TRADE"
expect "Create a username"
type "Annika"
tap "CONTINUE"
expect "TRADE WITH FRIENDS (local wifi)"
tap "TRADE WITH FRIENDS (local wifi)"
expect "Benito has joined you."
tap "OKAY"
)script") + OfferAcceptAndLeave(kAnnika, kBenito, true);
}

// Benito has his name, and taps Annika's row.
std::string BenitoTrades() {
    return std::string(R"script(expect "MAIN MENU"
tap "TRADE"
expect "TRADE WITH FRIENDS (local wifi)"
tap "TRADE WITH FRIENDS (local wifi)"
expect "Annika"
tap "Annika"
expect "You have joined Annika."
tap "OKAY"
)script") + OfferAcceptAndLeave(kBenito, kAnnika, false);
}

std::string ShowsOnTheSavedScreen(const Player& player) {
    return std::string("expect \"MAIN MENU\"\ntap \"SAVED\"\nexpect \"SAVED CREATURES\"\nexpect \"") + player.creature +
           "\"\nwait 1\nquit\n";
}

class TradeScript : public ::testing::Test {
protected:
    engine::testing::TempFolder folder;
    const std::string loopback = "127.0." + std::to_string(1 + getpid() % 250) + ".";

    void SetUp() override {
        for (const Player* player : {&kAnnika, &kBenito}) {
            const fs::path data = folder.path() / player->folder / "data";
            ASSERT_TRUE(engine::CreateDirectories(data).ok());
            // A player who has answered the rating prompt; Benito has his name already.
            std::string prefs = zorbel::testing::kReturningPlayerPrefs;
            prefs.insert(1, "\"showed_review_screen\": 1, \"showed_review2_screen\": 1, ");
            if (player == &kBenito) prefs.insert(1, "\"username\": \"Benito\", ");
            ASSERT_TRUE(engine::WriteFileAtomic(data / "prefs.json", prefs).ok());
        }
    }

    // Both games at once, each on its own loopback address and presence sent
    // only to the other. Alone, as each is while it makes or shows its
    // creature, a game runs on the fast clock; the trade between them keeps the real one.
    enum class clock { real, fast };
    std::vector<ScriptOutcome> Together(const zorbel::testing::ContentHostProcess& host, const std::string& annika,
                                        const std::string& benito, clock pace = clock::real) {
        const auto run = [&](const Player& player, const std::string& script, int own, int other) {
            const std::string address = loopback + std::to_string(own);
            ScriptRun game{folder.path() / player.folder,
                           script,
                           {"--content", host.base_url(), "--timeout", "40", "--set", "lan_bind_address=" + address,
                            "--set", "lan_own_address=" + address, "--set",
                            "lan_presence_targets=" + loopback + std::to_string(other) + ":10663"}};
            if (pace == clock::fast) game.options.insert(game.options.end(), {"--clock", "fast"});
            return game;
        };
        return zorbel::testing::RunZorbelScriptsTogether({run(kAnnika, annika, 2, 3), run(kBenito, benito, 3, 2)});
    }
};

TEST_F(TradeScript, TwoGamesSwapTheirCreaturesAndKeepThemAfterARestart) {
    zorbel::testing::ContentHostProcess host(zorbel::testing::SampleContent());
    ASSERT_TRUE(host.running());
    for (const ScriptOutcome& made : Together(host, MakeAndSave(kAnnika), MakeAndSave(kBenito), clock::fast)) {
        ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    }

    const std::vector<ScriptOutcome> traded = Together(host, AnnikaTrades(), BenitoTrades());
    for (const ScriptOutcome& trade : traded) EXPECT_EQ(trade.exit_code, 0) << trade.out << trade.err;
    ASSERT_FALSE(HasFailure());

    const std::vector<ScriptOutcome> later =
        Together(host, ShowsOnTheSavedScreen(kBenito), ShowsOnTheSavedScreen(kAnnika), clock::fast);
    for (const ScriptOutcome& check : later) EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    // The creature given away is on no screen of its old owner any more.
    EXPECT_EQ(later[0].out.find(kAnnika.creature), std::string::npos) << later[0].out;
    EXPECT_EQ(later[1].out.find(kBenito.creature), std::string::npos) << later[1].out;
    for (const Player* player : {&kAnnika, &kBenito}) {
        const fs::path data = folder.path() / player->folder / "data";
        EXPECT_EQ(std::distance(fs::directory_iterator(data / "SavedAnimals"), fs::directory_iterator()), 1) << player->folder;
        EXPECT_FALSE(engine::FileExists(data / "TradePending" / "pending.txt"));
    }
}

}  // namespace
